#include "game/round/ControlsHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"

namespace game {

namespace {
// The device's controls, a line break, the legend.
const engine::TextKey kLayout = engine::CodeTextKey("hint.layout");
} // namespace

void ControlsHint::DeclareFields(engine::ComponentFields<ControlsHint>& fields) {
    fields.Field("m_text", &ControlsHint::m_text)
        .Field("m_keyboardMouse", &ControlsHint::m_keyboardMouse)
        .Field("m_gamepad", &ControlsHint::m_gamepad)
        .Field("m_touch", &ControlsHint::m_touch)
        .Field("m_legend", &ControlsHint::m_legend)
        .Field("m_hideButton", &ControlsHint::m_hideButton)
        .Field("m_seconds", &ControlsHint::m_seconds);
}

void ControlsHint::Start() {
    m_shown = 0.0f;
    m_shownDevice.reset();
    if (GameSettings::m_controlsHint == 0) {
        GetObject().SetActive(false);
    }
}

void ControlsHint::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (input != nullptr && !m_hideButton.empty() && input->GetButtonDown(m_hideButton)) {
        GameSettings::m_controlsHint = 0;
        if (GetWorld().HasApplication()) {
            GameSettings::SaveSettings(GetWorld().App().Prefs());
        }
        GetObject().SetActive(false);
        return;
    }
    m_shown += GetWorld().GetTime().DeltaTime(); // held while the game is paused
    if (m_shown >= m_seconds) {
        GetObject().SetActive(false);
        return;
    }
    const auto device = input != nullptr ? input->LastDevice() : engine::InputSystem::Device::Keyboard;
    engine::Text* text = m_text.Get();
    if (text != nullptr && device != m_shownDevice) {
        m_shownDevice = device;
        const engine::TextKey& controls = device == engine::InputSystem::Device::Gamepad ? m_gamepad
                                          : device == engine::InputSystem::Device::Touch ? m_touch
                                                                                         : m_keyboardMouse;
        text->SetText(kLayout, {controls, m_legend});
    }
}

} // namespace game
