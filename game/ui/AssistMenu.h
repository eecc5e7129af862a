#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Slider.h"
#include "game/ui/Menu.h"

namespace game {

// The assist page of the settings: sliders for the grace after a hit (0 to 1 s, in tenths), the game
// speed (60% to 100%, in steps of 5%) and the extra hearts (0 to 3). Each slider counts whole steps;
// a change is taken into the settings within a frame (a stored value between two steps stays as it is
// until the player moves its slider). The settings are stored when the page is left (SaveSettings);
// AllOff turns every option off at once.
class AssistMenu : public Menu {
public:
    // Slider steps per second of grace and per whole game speed.
    static constexpr float kInvulnerabilitySteps = 10.0f;
    static constexpr float kGameSpeedSteps = 20.0f;

    engine::Ref<engine::Slider> m_invulnerabilityUI;
    engine::Ref<engine::Slider> m_gameSpeedUI;
    engine::Ref<engine::Slider> m_extraLivesUI;

    static void DeclareFields(engine::ComponentFields<AssistMenu>& fields);
    static void DeclareActions(engine::ComponentActions<AssistMenu>& actions);

    void OnEnable() override;
    void Update() override;

    // Copies the settings into the sliders without running their change handlers.
    void UpdateSettingsUI();
    void AllOff();
    void SaveSettings();
};

} // namespace game
