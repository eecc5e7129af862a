#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/input/InputDevice.h"
#include "engine/input/PadLayout.h"
#include "engine/ui/TextKey.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
struct InputMap;
class Text;
} // namespace engine

namespace game {

struct PadButtonNames;

// A short note on the HUD when a stage starts: how to play with the device used last (keyboard and
// mouse, gamepad or touch, following a switch while it shows) and what the score and its "!" mean.
// It shows once per visit of the stage, for m_seconds of play, and not at all once the player turned
// it off (GameSettings::m_controlsHint, also by pressing the m_hideButton). The keys and buttons it
// names are the ones bound now, so a remapped key shows as the player set it.
class ControlsHint : public engine::Component {
public:
    engine::Ref<engine::Text> m_text;
    // Text keys: the controls of each kind of device (a pad's as its layout prints its buttons; a
    // layout without a text of its own takes m_gamepad's), and the legend shown under them. The
    // keyboard text names the keys of m_moveSlots and of m_pauseButton as {0}..{4}; the legend names
    // the hide button of the device shown as {0}.
    engine::TextKey m_keyboardMouse;
    engine::TextKey m_gamepad;
    engine::TextKey m_gamepadPlayStation;
    engine::TextKey m_gamepadNintendo;
    engine::TextKey m_touch;
    engine::TextKey m_legend;
    // The bindings named: moving up, left, down and right, pausing, and the button that turns the hint
    // off for good.
    std::vector<std::string> m_moveSlots;
    std::string m_pauseButton;
    std::string m_hideButton;
    const PadButtonNames* m_padButtonNames = nullptr;
    float m_seconds = 10.0f;

    static void DeclareFields(engine::ComponentFields<ControlsHint>& fields);

    void Start() override;
    void Update() override;

private:
    // The hint's text and arguments for a device, with the keys and buttons bound now.
    std::vector<engine::TextArg> Arguments(engine::InputDevice device, engine::PadLayout layout,
                                           const engine::InputMap* map) const;

    float m_shown = 0.0f;
    std::vector<engine::TextArg> m_shownArgs;
};

} // namespace game
