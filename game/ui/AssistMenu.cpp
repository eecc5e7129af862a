/*
 * Keeps three sliders and the assist values in GameSettings in step by comparing them each frame
 * instead of through change handlers. Enabling the page copies settings to sliders; from then on
 * Update copies a slider back once its position differs from the rounded setting. Writing to the
 * preferences is a separate step, SaveSettings.
 */
#include "game/ui/AssistMenu.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "game/persistence/GameSettings.h"

#include <cmath>

namespace game {

namespace {
// Shows a setting on a slider that counts steps of it (steps per unit of the setting).
void ShowSteps(const engine::Ref<engine::Slider>& slider, float setting, float steps) {
    if (engine::Slider* shown = slider.Get()) {
        // A game speed of 0.85 at 20 steps per unit puts the slider at 17.
        shown->SetValueWithoutNotify(setting * steps);
    }
}

// Takes a slider's steps into the setting once they differ from what the setting shows as: a value
// between two steps, kept from the store, stays until the slider moves.
template <class T> void TakeSteps(const engine::Ref<engine::Slider>& slider, T& setting, float steps) {
    if (const engine::Slider* taken = slider.Get()) {
        // Rounding gives the position the setting is taken to show as: a stored 0.87 at 20 steps
        // per unit is 17.4, so a slider at 17 leaves it alone, and moving to 18 makes it 0.9.
        const float shownSteps = std::round(static_cast<float>(setting) * steps);
        if (taken->Value() != shownSteps) {
            setting = static_cast<T>(taken->Value() / steps);
        }
    }
}
} // namespace

void AssistMenu::DeclareFields(engine::ComponentFields<AssistMenu>& fields) {
    fields.Field("m_invulnerabilityUI", &AssistMenu::m_invulnerabilityUI)
        .Field("m_gameSpeedUI", &AssistMenu::m_gameSpeedUI)
        .Field("m_extraLivesUI", &AssistMenu::m_extraLivesUI);
}

void AssistMenu::DeclareActions(engine::ComponentActions<AssistMenu>& actions) {
    actions.Action("UpdateSettingsUI", &AssistMenu::UpdateSettingsUI)
        .Action("AllOff", &AssistMenu::AllOff)
        .Action("SaveSettings", &AssistMenu::SaveSettings);
}

void AssistMenu::OnEnable() {
    Menu::OnEnable();
    // The sliders must be filled before the first Update, which would otherwise take their old
    // positions into the settings.
    UpdateSettingsUI();
}

void AssistMenu::Update() {
    Menu::Update();
    GameSettings& settings = GameSettings::Of(GetWorld());
    TakeSteps(m_invulnerabilityUI, settings.m_assistInvulnerability, kInvulnerabilitySteps);
    TakeSteps(m_gameSpeedUI, settings.m_assistGameSpeed, kGameSpeedSteps);
    TakeSteps(m_extraLivesUI, settings.m_assistExtraLives, 1.0f);
}

void AssistMenu::UpdateSettingsUI() {
    const GameSettings& settings = GameSettings::Of(GetWorld());
    ShowSteps(m_invulnerabilityUI, settings.m_assistInvulnerability, kInvulnerabilitySteps);
    ShowSteps(m_gameSpeedUI, settings.m_assistGameSpeed, kGameSpeedSteps);
    ShowSteps(m_extraLivesUI, static_cast<float>(settings.m_assistExtraLives), 1.0f);
}

void AssistMenu::AllOff() {
    GameSettings& settings = GameSettings::Of(GetWorld());
    settings.m_assistInvulnerability = 0.0f;
    // Off means full speed here, so this value is 1 and not 0.
    settings.m_assistGameSpeed = 1.0f;
    settings.m_assistExtraLives = 0;
    // Without this the next Update would find the sliders at their old steps and undo the reset.
    UpdateSettingsUI();
}

void AssistMenu::SaveSettings() {
    if (GetWorld().HasApplication()) {
        GameSettings& settings = GameSettings::Of(GetWorld());
        // The saved event follows only when SaveSettings reports true.
        if (settings.SaveSettings(GetWorld().App().Prefs())) {
            settings.WriteSavedEvent(GetWorld());
        }
    }
}

} // namespace game
