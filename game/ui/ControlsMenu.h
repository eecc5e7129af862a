#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextKey.h"
#include "game/persistence/InputBindings.h"
#include "game/persistence/PadButtonNames.h"
#include "game/ui/Menu.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ControlsRow;

// The controls page of the settings: one row per rebindable slot of the input map (what input.json
// binds), showing its key and pad button. Choosing a row's key or pad button captures the next key or
// pad button pressed (Escape, the pad's Back, a click anywhere, and while a key is asked for the pad's
// B, cancel); a key another action already uses where
// this one is read is refused with a message naming that action. Every accepted choice is stored at
// once. While capturing, and until the captured key is let go, the menu itself ignores the keyboard
// and the pad, so the captured key never also acts on the menu.
class ControlsMenu : public Menu {
public:
    // A display text for a name: a slot's label or a reserved key's use.
    struct Label {
        std::string m_name;
        engine::TextKey m_label;
        static void Declare(engine::RecordFields<Label>& fields);
    };

    std::string m_rowTemplate;
    engine::Ref<engine::RectTransform> m_rows;
    float m_rowSpacing = 10.0f;
    // Row labels, in the order the rows are shown; slots without a label follow, named as in the map.
    std::vector<Label> m_slotLabels;
    const PadButtonNames* m_padButtonNames = nullptr;
    // Keys the game keeps for itself (full screen, screenshots), with what they do.
    std::vector<Label> m_reservedKeys;
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::SceneObject> m_captureOverlay;
    // Messages: a capture's prompt ({0} the action, {1} the pad button that cancels it), a refusal ({0} the
    // key, {1} the action that has it, or what the game keeps the key for), a change ({0} the action, {1} the
    // key), the reset; and what a slot without a key or pad button shows.
    engine::TextKey m_pressKeyText;
    engine::TextKey m_pressPadText;
    engine::TextKey m_takenText;
    engine::TextKey m_reservedText;
    engine::TextKey m_changedText;
    engine::TextKey m_resetText;
    engine::TextKey m_unboundText;

    static void DeclareFields(engine::ComponentFields<ControlsMenu>& fields);
    static void DeclareActions(engine::ComponentActions<ControlsMenu>& actions);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void BeginCapture(ControlsRow& row, InputBindings::Device device);
    void CancelCapture();
    void ResetToDefaults();
    // Takes code as the captured slot's new key or pad button, or refuses it; says which on the page.
    void Choose(int code);

    bool Capturing() const { return m_capture.has_value(); }
    const std::vector<engine::Ref<ControlsRow>>& Rows() const { return m_rowList; }
    // A slot's label (its name in the map without one) and a key's or pad button's.
    engine::TextArg SlotLabel(std::string_view slot) const;
    engine::TextArg CodeLabel(InputBindings::Device device, std::optional<int> code) const;

private:
    struct Capture {
        engine::Ref<ControlsRow> row;
        InputBindings::Device device = InputBindings::Device::Key;
        uint64_t startFrame = 0;
    };
    struct Held {
        InputBindings::Device device = InputBindings::Device::Key;
        int code = 0;
    };

    void BuildRows();
    void RefreshRows();
    void EndCapture(std::optional<Held> held);
    void Say(const engine::TextKey& key, std::vector<engine::TextArg> args = {});
    void SetNavigation(bool on);
    bool StillHeld(const Held& held) const;

    std::vector<engine::Ref<ControlsRow>> m_rowList;
    std::optional<Capture> m_capture;
    std::optional<Held> m_waitForRelease;
    // The pad layout whose button names the rows show.
    engine::PadLayout m_shownLayout = engine::PadLayout::Xbox;
};

} // namespace game
