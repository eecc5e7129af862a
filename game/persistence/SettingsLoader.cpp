/*
 * Puts the stored preferences into effect in one pass: LoadSettings must come first, because the
 * full-screen choice handed to SetResolution at the end is read from what it loaded.
 */
#include "game/persistence/SettingsLoader.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/InputBindings.h"

namespace game {

void SettingsLoader::OnCreate() {
    engine::Application& application = GetWorld().App();
    GameSettings::Of(GetWorld()).LoadSettings(application.Prefs());
    InputBindings::ApplyToWorld(GetWorld());
    GameSettings::ApplyUiScale(GetWorld());
    application.SetResolution(kDisplayWidth, kDisplayHeight, GameSettings::Of(GetWorld()).m_fullScreen == 1);
}

} // namespace game
