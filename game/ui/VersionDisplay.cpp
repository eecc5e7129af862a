/*
 * Fills the text element once, at creation, with the application's version.
 */
#include "game/ui/VersionDisplay.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace game {

namespace {
// "v" and the application's version.
const engine::TextKey kVersion = engine::CodeTextKey("title.version");
} // namespace

void VersionDisplay::OnCreate() {
    text = GetComponent<engine::Text>();
    // Without a text element or an application, nothing is written.
    if (engine::Text* shown = text.Get(); shown != nullptr && GetWorld().HasApplication()) {
        shown->SetText(kVersion, {GetWorld().App().Version()});
    }
}

} // namespace game
