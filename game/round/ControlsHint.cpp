/*
 * Drives the controls hint from its own Update: it checks the hide button, then the time shown,
 * and then builds the text arguments for the device used last. Arguments formats two finished
 * lines, the controls and the legend, which Update puts into the layout text. m_shownArgs
 * remembers what is on screen, so the text is set again only when a line has changed.
 */
#include "game/round/ControlsHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/InputBindings.h"
#include "game/persistence/PadButtonNames.h"

namespace game {

namespace {
// The device's controls, a line break, the legend.
const engine::TextKey kLayout = engine::CodeTextKey("hint.layout");

// The name of a slot's first key or pad button as the player bound it ("?" when it has none).
engine::TextArg BoundName(const engine::InputMap* map, std::string_view slot, InputBindings::Device device,
                          const PadButtonNames* padNames, engine::PadLayout layout) {
    // A missing map is treated like a slot without a binding: both end in the "?" below.
    const std::optional<int> code =
        map != nullptr ? InputBindings::Primary(*map, slot, device) : std::nullopt;
    if (!code) {
        return "?";
    }
    return InputBindings::Label(device, *code, padNames, layout);
}
} // namespace

void ControlsHint::DeclareFields(engine::ComponentFields<ControlsHint>& fields) {
    fields.Field("m_text", &ControlsHint::m_text)
        .Field("m_keyboardMouse", &ControlsHint::m_keyboardMouse)
        .Field("m_gamepad", &ControlsHint::m_gamepad)
        .Field("m_gamepadPlayStation", &ControlsHint::m_gamepadPlayStation)
        .Field("m_gamepadNintendo", &ControlsHint::m_gamepadNintendo)
        .Field("m_touch", &ControlsHint::m_touch)
        .Field("m_legend", &ControlsHint::m_legend)
        .Field("m_moveSlots", &ControlsHint::m_moveSlots)
        .Field("m_pauseButton", &ControlsHint::m_pauseButton)
        .Field("m_hideButton", &ControlsHint::m_hideButton)
        .Field("m_padButtonNames", &ControlsHint::m_padButtonNames)
        .Field("m_seconds", &ControlsHint::m_seconds);
}

void ControlsHint::Start() {
    // Clearing the remembered arguments along with the time makes the first Update set the text,
    // as the built list has two entries and so differs from an empty one.
    m_shown = 0.0f;
    m_shownArgs.clear();
    if (GameSettings::Of(GetWorld()).m_controlsHint == 0) {
        GetObject().SetActive(false);
    }
}

void ControlsHint::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // An empty m_hideButton switches this shortcut off. The press is looked at before the time
    // limit, so it still counts in the frame in which the hint would run out.
    if (input != nullptr && !m_hideButton.empty() && input->GetButtonDown(m_hideButton)) {
        GameSettings::Of(GetWorld()).m_controlsHint = 0;
        // The setting changes in memory in any case; it is written to the preferences only where
        // an application exists to hold them.
        if (GetWorld().HasApplication()) {
            GameSettings::Of(GetWorld()).SaveSettings(GetWorld().App().Prefs());
        }
        GetObject().SetActive(false);
        return;
    }
    m_shown += GetWorld().GetTime().DeltaTime(); // held while the game is paused
    if (m_shown >= m_seconds) {
        GetObject().SetActive(false);
        return;
    }
    // Without an input system the hint falls back to the keyboard text, and a few lines on to the
    // Xbox layout and no bindings.
    const auto device = input != nullptr ? input->LastDevice() : engine::InputSystem::Device::Keyboard;
    engine::Text* text = m_text.Get();
    if (text == nullptr) {
        return;
    }
    // Rebuilt every frame: the device may switch and the keys may be rebound while the hint shows.
    std::vector<engine::TextArg> args =
        Arguments(device, input != nullptr ? input->LastPadLayout() : engine::PadLayout::Xbox,
                  input != nullptr ? input->Map() : nullptr);
    // The arguments hold finished text, so a new binding, device or language shows up as a
    // difference here.
    if (args != m_shownArgs) {
        text->SetText(kLayout, args);
        m_shownArgs = std::move(args);
    }
}

std::vector<engine::TextArg> ControlsHint::Arguments(engine::InputSystem::Device device,
                                                     engine::PadLayout layout,
                                                     const engine::InputMap* map) const {
    using Device = engine::InputSystem::Device;
    const engine::Strings* strings = GetWorld().GetSystem<engine::Strings>();
    // The two lines are formatted here, as they take arguments of their own; a language switch
    // changes them, and Update then shows them again.
    const auto line = [strings](const engine::TextKey& key, const std::vector<engine::TextArg>& args) {
        // Without a Strings system the key's own name stands in for the text.
        return engine::TextArg(strings != nullptr ? strings->Format(key, args) : key.Name());
    };
    // Touch shares the keyboard's binding here, so the touch legend names the key for hiding.
    const auto hideDevice =
        device == Device::Gamepad ? InputBindings::Device::Pad : InputBindings::Device::Key;
    const engine::TextArg legend =
        line(m_legend, {BoundName(map, m_hideButton, hideDevice, m_padButtonNames, layout)});
    if (device == Device::Gamepad) {
        // The pad text takes no arguments, unlike the keyboard text: its buttons are part of the
        // text chosen for the layout.
        return {line(engine::ForLayout(layout, m_gamepad, m_gamepadPlayStation, m_gamepadNintendo), {}),
                legend};
    }
    if (device == Device::Touch) {
        return {line(m_touch, {}), legend};
    }
    std::vector<engine::TextArg> keys;
    // The order fixes the placeholders: the move slots come first and the pause key last, so with
    // four move slots the pause key is {4}.
    for (const std::string& slot : m_moveSlots) {
        keys.emplace_back(BoundName(map, slot, InputBindings::Device::Key, m_padButtonNames, layout));
    }
    keys.emplace_back(BoundName(map, m_pauseButton, InputBindings::Device::Key, m_padButtonNames, layout));
    return {line(m_keyboardMouse, keys), legend};
}

} // namespace game
