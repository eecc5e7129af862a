/*
 * Keeps the menu's controls and the world's shared GameSettings in step. UpdateSettingsUI carries
 * settings to controls; in the other direction Update copies the sliders on each call, while a
 * toggle is read only when its action runs. Full screen has a third party, the display itself,
 * whose actual mode wins over both whenever the controls are refreshed. Saving, loading and
 * resetting go through the application's preferences and do nothing to them in a world without an
 * application.
 */
#include "game/ui/SettingsMenu.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/LanguageSetting.h"

namespace game {

namespace {
// Only exactly 1 counts as on; another stored number shows as off. Setting the toggle without
// notifying keeps its change action from running and writing the setting back.
void ShowToggle(const engine::Ref<engine::Toggle>& toggle, int32_t setting) {
    if (engine::Toggle* shown = toggle.Get()) {
        shown->SetIsOnWithoutNotify(setting == 1);
    }
}

// A missing toggle leaves the setting as it was; a present one writes 1 or 0.
void TakeToggle(const engine::Ref<engine::Toggle>& toggle, int32_t& setting) {
    if (const engine::Toggle* taken = toggle.Get()) {
        setting = taken->IsOn() ? 1 : 0;
    }
}
} // namespace

void SettingsMenu::DeclareFields(engine::ComponentFields<SettingsMenu>& fields) {
    fields.Field("m_gamepadUI", &SettingsMenu::m_gamepadUI)
        .Field("m_fullscreenUI", &SettingsMenu::m_fullscreenUI)
        .Field("m_sfxVolumeUI", &SettingsMenu::m_sfxVolumeUI)
        .Field("m_bgmVolumeUI", &SettingsMenu::m_bgmVolumeUI)
        .Field("m_screenShakeUI", &SettingsMenu::m_screenShakeUI)
        .Field("m_uiScaleUI", &SettingsMenu::m_uiScaleUI)
        .Field("m_shotPaletteUI", &SettingsMenu::m_shotPaletteUI)
        .Field("m_controlsHintUI", &SettingsMenu::m_controlsHintUI)
        .Field("m_pauseOnFocusLossUI", &SettingsMenu::m_pauseOnFocusLossUI);
}

void SettingsMenu::DeclareActions(engine::ComponentActions<SettingsMenu>& actions) {
    actions.Action("UpdateSettingsUI", &SettingsMenu::UpdateSettingsUI)
        .Action("UpdateGamepad", &SettingsMenu::UpdateGamepad)
        .Action("UpdateShotPalette", &SettingsMenu::UpdateShotPalette)
        .Action("UpdateControlsHint", &SettingsMenu::UpdateControlsHint)
        .Action("UpdatePauseOnFocusLoss", &SettingsMenu::UpdatePauseOnFocusLoss)
        .Action("UpdateFullscreen", &SettingsMenu::UpdateFullscreen)
        .Action("ResetToDefaults", &SettingsMenu::ResetToDefaults)
        .Action("SaveSettings", &SettingsMenu::SaveSettings)
        .Action("LoadSettings", &SettingsMenu::LoadSettings)
        .Action("NextLanguage", &SettingsMenu::NextLanguage);
}

void SettingsMenu::OnEnable() {
    Menu::OnEnable();
    // Has to fill the sliders before the next Update, which would otherwise copy their old
    // positions over the settings.
    UpdateSettingsUI();
}

void SettingsMenu::Update() {
    Menu::Update();
    // The sliders are copied whether or not they moved, so a change made to these settings
    // elsewhere lasts only until the next Update unless the slider is set as well.
    if (const engine::Slider* slider = m_sfxVolumeUI.Get()) {
        GameSettings::Of(GetWorld()).m_sfxVolume = slider->Value();
    }
    if (const engine::Slider* slider = m_bgmVolumeUI.Get()) {
        GameSettings::Of(GetWorld()).m_bgmVolume = slider->Value();
    }
    if (const engine::Slider* slider = m_screenShakeUI.Get()) {
        GameSettings::Of(GetWorld()).m_screenShake = slider->Value();
    }
    if (const engine::Slider* slider = m_uiScaleUI.Get()) {
        GameSettings::Of(GetWorld()).m_uiScale = slider->Value();
        GameSettings::ApplyUiScale(GetWorld());
    }
    // Polled because the display's mode can change without the toggle being touched.
    ShowDisplayMode();
}

// Without an application this is false, so the toggle shows off and UpdateSettingsUI puts 0 into
// m_fullScreen.
bool SettingsMenu::DisplayIsFullScreen() const {
    return GetWorld().HasApplication() && GetWorld().App().FullScreen();
}

void SettingsMenu::ShowDisplayMode() {
    // The toggle is written only when it differs from the display, and without notifying, so
    // following the display does not run UpdateFullscreen and switch it again.
    if (engine::Toggle* toggle = m_fullscreenUI.Get();
        toggle != nullptr && toggle->IsOn() != DisplayIsFullScreen()) {
        toggle->SetIsOnWithoutNotify(DisplayIsFullScreen());
    }
}

void SettingsMenu::UpdateSettingsUI() {
    ShowToggle(m_gamepadUI, GameSettings::Of(GetWorld()).m_gamepad);
    ShowDisplayMode();
    // The setting takes over the display's mode, so a later save or ApplyDisplayMode works from
    // what is on screen and not from an outdated value.
    GameSettings::Of(GetWorld()).m_fullScreen = DisplayIsFullScreen() ? 1 : 0;
    if (engine::Slider* slider = m_sfxVolumeUI.Get()) {
        slider->SetValueWithoutNotify(GameSettings::Of(GetWorld()).m_sfxVolume);
    }
    if (engine::Slider* slider = m_bgmVolumeUI.Get()) {
        slider->SetValueWithoutNotify(GameSettings::Of(GetWorld()).m_bgmVolume);
    }
    if (engine::Slider* slider = m_screenShakeUI.Get()) {
        slider->SetValueWithoutNotify(GameSettings::Of(GetWorld()).m_screenShake);
    }
    if (engine::Slider* slider = m_uiScaleUI.Get()) {
        slider->SetValueWithoutNotify(GameSettings::Of(GetWorld()).m_uiScale);
    }
    ShowToggle(m_shotPaletteUI, GameSettings::Of(GetWorld()).m_shotPalette);
    ShowToggle(m_controlsHintUI, GameSettings::Of(GetWorld()).m_controlsHint);
    ShowToggle(m_pauseOnFocusLossUI, GameSettings::Of(GetWorld()).m_pauseOnFocusLoss);
}

void SettingsMenu::UpdateGamepad() {
    TakeToggle(m_gamepadUI, GameSettings::Of(GetWorld()).m_gamepad);
}

void SettingsMenu::UpdateShotPalette() {
    TakeToggle(m_shotPaletteUI, GameSettings::Of(GetWorld()).m_shotPalette);
}

void SettingsMenu::UpdateControlsHint() {
    TakeToggle(m_controlsHintUI, GameSettings::Of(GetWorld()).m_controlsHint);
}

void SettingsMenu::UpdatePauseOnFocusLoss() {
    TakeToggle(m_pauseOnFocusLossUI, GameSettings::Of(GetWorld()).m_pauseOnFocusLoss);
}

void SettingsMenu::UpdateFullscreen() {
    if (const engine::Toggle* toggle = m_fullscreenUI.Get()) {
        GameSettings::Of(GetWorld()).m_fullScreen = toggle->IsOn() ? 1 : 0;
    }
    // Runs even without a toggle and then applies the setting as it stands. If the display does
    // not follow, the next Update turns the toggle back to the actual mode.
    ApplyDisplayMode();
}

void SettingsMenu::ApplyDisplayMode() {
    if (GetWorld().HasApplication()) {
        GetWorld().App().SetFullScreen(GameSettings::Of(GetWorld()).m_fullScreen == 1);
    }
}

void SettingsMenu::ResetToDefaults() {
    if (GetWorld().HasApplication()) {
        // The saved event is written only when the call returns true; SaveSettings follows the
        // same rule.
        if (GameSettings::Of(GetWorld()).ResetToDefaults(GetWorld().App().Prefs())) {
            GameSettings::Of(GetWorld()).WriteSavedEvent(GetWorld());
        }
    }
    // The mode must be applied before the controls are refreshed: UpdateSettingsUI overwrites
    // m_fullScreen with the display's current mode, so in the other order the default would be
    // lost before it reached the display.
    ApplyDisplayMode();
    UpdateSettingsUI();
}

void SettingsMenu::SaveSettings() {
    if (GetWorld().HasApplication()) {
        if (GameSettings::Of(GetWorld()).SaveSettings(GetWorld().App().Prefs())) {
            GameSettings::Of(GetWorld()).WriteSavedEvent(GetWorld());
        }
    }
}

// Changes the settings but not the controls. UpdateSettingsUI has to follow before the next
// Update, which otherwise copies the old slider values over what was loaded.
void SettingsMenu::LoadSettings() {
    if (GetWorld().HasApplication()) {
        GameSettings::Of(GetWorld()).LoadSettings(GetWorld().App().Prefs());
    }
}

void SettingsMenu::NextLanguage() {
    // Goes through LanguageSetting alone; no control of this menu holds the language, so there is
    // nothing to refresh here.
    LanguageSetting::Select(GetWorld(), LanguageSetting::Next(GetWorld()));
}

} // namespace game
