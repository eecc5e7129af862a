#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Menu.h"

namespace game {

// The settings menu, on the title and in the pause menu: toggles for gamepad aim, full screen, the
// colour-blind-safe shot palette, the controls hint and the pause on focus loss, sliders for the
// effect volume, the music volume, the screen shake and the UI scale, and the language. The sliders
// act within a frame, the toggles when they change; the stored preferences change only through
// SaveSettings and ResetToDefaults, but for the display mode, which is stored whenever it switches
// (see GameSettings::FollowDisplayMode). The full-screen box always shows the display's mode, also
// after F11 while the menu is open. Opening the menu only shows the settings: it never changes the
// display.
class SettingsMenu : public Menu {
public:
    engine::Ref<engine::Toggle> m_gamepadUI;
    engine::Ref<engine::Toggle> m_fullscreenUI;
    engine::Ref<engine::Slider> m_sfxVolumeUI;
    engine::Ref<engine::Slider> m_bgmVolumeUI;
    engine::Ref<engine::Slider> m_screenShakeUI;
    engine::Ref<engine::Slider> m_uiScaleUI;
    engine::Ref<engine::Toggle> m_shotPaletteUI;
    engine::Ref<engine::Toggle> m_controlsHintUI;
    engine::Ref<engine::Toggle> m_pauseOnFocusLossUI;

    static void DeclareFields(engine::ComponentFields<SettingsMenu>& fields);
    static void DeclareActions(engine::ComponentActions<SettingsMenu>& actions);

    void OnEnable() override;
    void Update() override;

    // Copies the settings into the controls without running their change handlers; the display's
    // actual full-screen state overrides the stored one.
    void UpdateSettingsUI();
    void UpdateGamepad();
    void UpdateShotPalette();
    void UpdateControlsHint();
    void UpdatePauseOnFocusLoss();
    // Takes the full-screen toggle into the settings and switches the display to it.
    void UpdateFullscreen();
    // Restores and saves the defaults, applies the display mode and refreshes the controls.
    void ResetToDefaults();
    void SaveSettings();
    void LoadSettings();
    // Shows the next language at once; it is stored with the other settings.
    void NextLanguage();

private:
    bool DisplayIsFullScreen() const;
    void ShowDisplayMode();
    void ApplyDisplayMode();
};

} // namespace game
