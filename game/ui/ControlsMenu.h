#pragma once

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/InputBindings.h"
#include "game/ui/Menu.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ControlsRow;

// The controls page of the settings: one row per rebindable slot of the input map (what input.json
// binds), showing its key and pad button. Choosing a row's key or pad button captures the next key or
// pad button pressed (Escape, or a click anywhere, cancels); a key another action already uses where
// this one is read is refused with a message naming that action. Every accepted choice is stored at
// once. While capturing, and until the captured key is let go, the menu itself ignores the keyboard
// and the pad, so the captured key never also acts on the menu.
class ControlsMenu : public Menu {
public:
    // A display text for a name: a slot's label, a pad button's or a reserved key's use.
    struct Label {
        std::string m_name;
        std::string m_label;
        static void Declare(engine::RecordFields<Label>& fields);
    };

    std::string m_rowTemplate;
    engine::Ref<engine::RectTransform> m_rows;
    float m_rowSpacing = 10.0f;
    // Row labels, in the order the rows are shown; slots without a label follow, named as in the map.
    std::vector<Label> m_slotLabels;
    std::vector<Label> m_padButtonNames;
    // Keys the game keeps for itself (full screen, screenshots), with what they do.
    std::vector<Label> m_reservedKeys;
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::SceneObject> m_captureOverlay;
    // Messages; "{action}", "{key}" and "{use}" are replaced.
    std::string m_pressKeyText = "Press a key for {action} (Esc cancels)";
    std::string m_pressPadText = "Press a pad button for {action} (Esc cancels)";
    std::string m_takenText = "{key} is already used by {action}";
    std::string m_reservedText = "{key} is kept for {use}";
    std::string m_changedText = "{action}: {key}";
    std::string m_resetText = "Controls reset to the defaults";
    std::string m_unboundText = "-";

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
    std::string SlotLabel(std::string_view slot) const;
    std::string CodeLabel(InputBindings::Device device, std::optional<int> code) const;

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
    void Say(std::string text);
    void SetNavigation(bool on);
    bool StillHeld(const Held& held) const;

    std::vector<engine::Ref<ControlsRow>> m_rowList;
    std::optional<Capture> m_capture;
    std::optional<Held> m_waitForRelease;
};

} // namespace game
