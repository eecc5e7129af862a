#include "game/ui/VersionDisplay.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace game {

void VersionDisplay::OnCreate() {
    text = GetComponent<engine::Text>();
    if (engine::Text* shown = text.Get(); shown != nullptr && GetWorld().HasApplication()) {
        shown->SetText("v" + GetWorld().App().Version());
    }
}

} // namespace game
