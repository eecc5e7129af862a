/*
 * Decides on each enabling whether its text shows, and marks the hint as shown as soon as it does.
 */
#include "game/ui/AssistHint.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"

namespace game {

void AssistHint::OnEnable() {
    GameSettings& settings = GameSettings::Of(GetWorld());
    const bool shown = settings.m_assistHintShown == 0 && !settings.AssistOn();
    if (engine::Text* text = GetComponent<engine::Text>()) {
        text->SetEnabled(shown);
    }
    if (!shown) {
        return;
    }
    if (GetWorld().HasApplication()) {
        settings.StoreAssistHintShown(GetWorld().App().Prefs());
    } else {
        // Without an application there are no preferences to store into, so only the settings in
        // memory are marked.
        settings.m_assistHintShown = 1;
    }
}

} // namespace game
