/*
 * Builds a row per slot and runs the rebinding as a small state machine. BeginCapture fills
 * m_capture, Update hands a later press to Choose or cancels, and EndCapture clears m_capture and
 * keeps the pressed key in m_waitForRelease. Navigation events are off in both states, and the
 * base menu's Update runs in neither. Choose changes a copy of the input map and installs it only
 * after its checks pass, then the rows are refreshed from the live map.
 */
#include "game/ui/ControlsMenu.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/ControlsRow.h"

#include <algorithm>

namespace game {

namespace {
using Device = InputBindings::Device;

// Shows a label that is either a key of the string tables or a name shown as it is.
void Show(engine::Text& text, const engine::TextArg& label) {
    if (label.IsKey()) {
        text.SetText(engine::TextKey(label.Value()));
    } else {
        text.SetText(label.Value());
    }
}

// The result points into the given list, so it holds only while that list is unchanged; null means
// no entry has the name.
const ControlsMenu::Label* Find(const std::vector<ControlsMenu::Label>& labels, std::string_view name) {
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [name](const ControlsMenu::Label& label) { return label.m_name == name; });
    return it != labels.end() ? &*it : nullptr;
}

// Reserved keys are listed by name, so each name is turned into its key code before comparing.
// Null means the key is free to choose.
const ControlsMenu::Label* ReservedKey(const std::vector<ControlsMenu::Label>& reserved, int key) {
    const auto it = std::find_if(reserved.begin(), reserved.end(), [key](const ControlsMenu::Label& label) {
        return engine::InputMap::KeyFromName(label.m_name) == key;
    });
    return it != reserved.end() ? &*it : nullptr;
}
} // namespace

void ControlsMenu::Label::Declare(engine::RecordFields<Label>& fields) {
    fields.Field("m_name", &Label::m_name).Field("m_label", &Label::m_label);
}

void ControlsMenu::DeclareFields(engine::ComponentFields<ControlsMenu>& fields) {
    fields.Field("m_rowTemplate", &ControlsMenu::m_rowTemplate)
        .Field("m_rows", &ControlsMenu::m_rows)
        .Field("m_rowSpacing", &ControlsMenu::m_rowSpacing)
        .Field("m_slotLabels", &ControlsMenu::m_slotLabels)
        .Field("m_padButtonNames", &ControlsMenu::m_padButtonNames)
        .Field("m_reservedKeys", &ControlsMenu::m_reservedKeys)
        .Field("m_message", &ControlsMenu::m_message)
        .Field("m_captureOverlay", &ControlsMenu::m_captureOverlay)
        .Field("m_pressKeyText", &ControlsMenu::m_pressKeyText)
        .Field("m_pressPadText", &ControlsMenu::m_pressPadText)
        .Field("m_takenText", &ControlsMenu::m_takenText)
        .Field("m_reservedText", &ControlsMenu::m_reservedText)
        .Field("m_changedText", &ControlsMenu::m_changedText)
        .Field("m_resetText", &ControlsMenu::m_resetText)
        .Field("m_unboundText", &ControlsMenu::m_unboundText);
}

void ControlsMenu::DeclareActions(engine::ComponentActions<ControlsMenu>& actions) {
    actions.Action("CancelCapture", &ControlsMenu::CancelCapture)
        .Action("ResetToDefaults", &ControlsMenu::ResetToDefaults);
}

void ControlsMenu::OnCreate() {
    Menu::OnCreate();
    // Rows are made once, at creation; later enablings only refresh their texts.
    BuildRows();
}

void ControlsMenu::OnEnable() {
    Menu::OnEnable();
    Say({});
    RefreshRows();
}

void ControlsMenu::OnDisable() {
    // Either state has navigation switched off, so leaving the page in the middle of one must
    // switch it back on, or the event system would be left without navigation events.
    if (m_capture || m_waitForRelease) {
        m_capture.reset();
        m_waitForRelease.reset();
        SetNavigation(true);
    }
    if (engine::SceneObject* overlay = m_captureOverlay.Get()) {
        overlay->SetActive(false);
    }
}

void ControlsMenu::BuildRows() {
    const engine::InputMap* defaults = InputBindings::Defaults(GetWorld());
    engine::RectTransform* parent = m_rows.Get();
    const engine::Template* row =
        GetWorld().HasAssets() ? GetWorld().Assets().Find<engine::Template>(m_rowTemplate) : nullptr;
    // One missing piece is enough to leave the page without rows. The log names the first one
    // missing, in the order input map, parent, template; m_rowList stays empty, which the other
    // methods accept.
    if (defaults == nullptr || parent == nullptr || row == nullptr) {
        engine::Log::Error(
            "The controls page has no rows: {}",
            defaults == nullptr
                ? "no input map"
                : (parent == nullptr ? "no place for rows" : "no row template \"" + m_rowTemplate + "\""));
        return;
    }
    std::vector<std::string> slots;
    const std::vector<std::string> bound = InputBindings::Slots(*defaults);
    // Labelled slots come first, in label order, and a label whose slot the map does not have is
    // dropped. The loop after this adds the remaining slots in map order: labels Jump, Dash, Map
    // with bound slots Fire, Dash, Jump give Jump, Dash, Fire.
    for (const Label& label : m_slotLabels) {
        if (std::find(bound.begin(), bound.end(), label.m_name) != bound.end()) {
            slots.push_back(label.m_name);
        }
    }
    for (const std::string& slot : bound) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) {
            slots.push_back(slot);
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::SceneObject& object = GetWorld().Instantiate(*row, {}, 0.0f, &parent->GetObject());
        object.SetName(slots[i]);
        if (auto* rect = object.GetComponent<engine::RectTransform>()) {
            // Each row is moved down from the template's own position: with a spacing of 10 the
            // first row stays put and the third sits 20 lower.
            rect->m_anchoredPosition.y -= static_cast<float>(i) * m_rowSpacing;
        }
        if (auto* controls = object.GetComponent<ControlsRow>()) {
            // The row must know its slot before RefreshRows runs, which looks up its name and
            // bindings by Slot().
            controls->Setup(*this, slots[i]);
            m_rowList.emplace_back(controls);
        }
    }
    // The page opens on its first row.
    if (const ControlsRow* first = m_rowList.empty() ? nullptr : m_rowList.front().Get()) {
        if (const engine::Button* key = first->m_keyButton.Get()) {
            defaultSelection = &key->GetObject();
        }
    }
}

engine::TextArg ControlsMenu::SlotLabel(std::string_view slot) const {
    const Label* label = Find(m_slotLabels, slot);
    // A labelled slot yields a string table key and an unlabelled one its plain name; Show tells
    // the two apart with IsKey.
    return label != nullptr ? engine::TextArg(label->m_label) : engine::TextArg(std::string(slot));
}

engine::TextArg ControlsMenu::CodeLabel(Device device, std::optional<int> code) const {
    if (!code) {
        return m_unboundText;
    }
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // Pad button names depend on the pad's layout; without an input system the Xbox layout is
    // assumed.
    return InputBindings::Label(device, *code, m_padButtonNames,
                                input != nullptr ? input->LastPadLayout() : engine::PadLayout::Xbox);
}

void ControlsMenu::RefreshRows() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    const engine::InputMap* map = input != nullptr ? input->Map() : nullptr;
    // With no live map to read, the rows keep the texts they had.
    if (map == nullptr) {
        return;
    }
    // Remembered so that Update refreshes the rows only when the layout differs from the one
    // shown.
    m_shownLayout = input->LastPadLayout();
    for (const engine::Ref<ControlsRow>& ref : m_rowList) {
        const ControlsRow* row = ref.Get();
        if (row == nullptr) {
            continue;
        }
        if (engine::Text* text = row->m_label.Get()) {
            Show(*text, SlotLabel(row->Slot()));
        }
        if (engine::Text* text = row->m_keyText.Get()) {
            // CodeLabel turns an empty result, a slot with no key, into m_unboundText; the pad
            // text below works the same way.
            Show(*text, CodeLabel(Device::Key, InputBindings::Primary(*map, row->Slot(), Device::Key)));
        }
        if (engine::Text* text = row->m_padText.Get()) {
            Show(*text, CodeLabel(Device::Pad, InputBindings::Primary(*map, row->Slot(), Device::Pad)));
        }
    }
}

void ControlsMenu::Say(const engine::TextKey& key, std::vector<engine::TextArg> args) {
    if (engine::Text* message = m_message.Get()) {
        // An empty key wipes the line, which is what the Say({}) calls rely on.
        if (key.Empty()) {
            message->SetText(std::string());
        } else {
            message->SetText(key, std::move(args));
        }
    }
}

// The switch belongs to the event system and not to this page, so each switching off has to be
// matched by a switching on, in EndCapture, Update or OnDisable.
void ControlsMenu::SetNavigation(bool on) {
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->m_sendNavigationEvents = on;
    }
}

// Opens a capture for one row and device, replacing any capture or wait for release in progress.
// The frame number stored with it lets Update pass over the press that got here.
void ControlsMenu::BeginCapture(ControlsRow& row, Device device) {
    PlayButtonSFX();
    m_capture = Capture{&row, device, GetWorld().GetTime().FrameCount()};
    m_waitForRelease.reset();
    SetNavigation(false);
    if (engine::SceneObject* overlay = m_captureOverlay.Get()) {
        overlay->SetActive(true);
    }
    // The pad button that cancels: B while a key is asked for, Back while a pad button is.
    const int cancel = device == Device::Key ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_BACK;
    Say(device == Device::Key ? m_pressKeyText : m_pressPadText,
        {SlotLabel(row.Slot()), CodeLabel(Device::Pad, cancel)});
}

void ControlsMenu::CancelCapture() {
    // ResetToDefaults calls this whether or not a capture is open, so having none must change
    // nothing, not even the message.
    if (!m_capture) {
        return;
    }
    Say({});
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // A cancel can come from Escape or from the CancelCapture action. Only when Escape is down is
    // there a key to wait for; otherwise navigation comes back at once.
    const bool escapeHeld = input != nullptr && input->GetKey(SDL_SCANCODE_ESCAPE);
    EndCapture(escapeHeld ? std::optional<Held>(Held{Device::Key, SDL_SCANCODE_ESCAPE}) : std::nullopt);
}

// Common end of a capture, whether accepted, refused or cancelled. The argument is the key or
// button still down, or empty when there is none to wait for. Row and device are read before
// m_capture is cleared, because the focus at the end depends on them.
void ControlsMenu::EndCapture(std::optional<Held> held) {
    const ControlsRow* row = m_capture ? m_capture->row.Get() : nullptr;
    const Device device = m_capture ? m_capture->device : Device::Key;
    m_capture.reset();
    if (engine::SceneObject* overlay = m_captureOverlay.Get()) {
        overlay->SetActive(false);
    }
    // With a held key, navigation stays off until Update sees it released, so the same press
    // cannot also move or submit in the menu.
    m_waitForRelease = held;
    if (!held) {
        SetNavigation(true);
    }
    // The focus goes back to the control the capture started from.
    engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
    const engine::Button* button =
        row == nullptr ? nullptr : (device == Device::Key ? row->m_keyButton.Get() : row->m_padButton.Get());
    if (events != nullptr && button != nullptr) {
        events->SetSelectedGameObject(&button->GetObject());
    }
}

// The checks run in a fixed order: a lost row or map ends the capture without a new message, then
// reserved keys are refused, then keys taken by another slot. Each way out after the capture check
// passes the pressed key to EndCapture, as it is still down at this point.
void ControlsMenu::Choose(int code) {
    if (!m_capture) {
        return;
    }
    const Device device = m_capture->device;
    const ControlsRow* row = m_capture->row.Get();
    const Held held{device, code};
    engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    const engine::InputMap* current = input != nullptr ? input->Map() : nullptr;
    const engine::InputMap* defaults = InputBindings::Defaults(GetWorld());
    if (row == nullptr || current == nullptr || defaults == nullptr) {
        EndCapture(held);
        return;
    }
    const engine::TextArg keyName = CodeLabel(device, code);
    // The reserved list names keyboard keys, so pad buttons skip it; a pad button's number would
    // otherwise be compared with key codes.
    const Label* reserved = device == Device::Key ? ReservedKey(m_reservedKeys, code) : nullptr;
    if (reserved != nullptr) {
        Say(m_reservedText, {keyName, reserved->m_label});
        EndCapture(held);
        return;
    }
    // Rebinding is tried on a copy, so a refusal leaves the map in use untouched.
    engine::InputMap map = *current;
    if (const auto refusal = InputBindings::Rebind(map, *defaults, row->Slot(), device, code)) {
        Say(m_takenText, {keyName, SlotLabel(refusal->takenBy)});
        EndCapture(held);
        return;
    }
    // The new map takes effect even without an application; only the storing below needs one.
    input->SetMap(map);
    if (GetWorld().HasApplication()) {
        engine::Preferences& preferences = GetWorld().App().Prefs();
        InputBindings::Store(map, *defaults, row->Slot(), device, preferences);
        preferences.Flush();
    }
    Say(m_changedText, {SlotLabel(row->Slot()), keyName});
    // Must follow SetMap, since the rows are read from the input system's map.
    RefreshRows();
    EndCapture(held);
}

void ControlsMenu::ResetToDefaults() {
    // An open capture is closed first, which clears its prompt and overlay; the reset message is
    // said last so that it is not wiped by this.
    CancelCapture();
    const engine::InputMap* defaults = InputBindings::Defaults(GetWorld());
    engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (defaults != nullptr && input != nullptr) {
        input->SetMap(*defaults);
    }
    if (GetWorld().HasApplication()) {
        engine::Preferences& preferences = GetWorld().App().Prefs();
        // The stored choices go as well, so that they do not come back in place of the defaults
        // just installed.
        InputBindings::ForgetAll(preferences);
        preferences.Flush();
    }
    RefreshRows();
    Say(m_resetText);
}

bool ControlsMenu::StillHeld(const Held& held) const {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // With no input system nothing counts as held, so the wait ends and navigation returns.
    if (input == nullptr) {
        return false;
    }
    return held.device == Device::Key
               ? input->GetKey(static_cast<SDL_Scancode>(held.code))
               : input->GamepadButton(static_cast<SDL_GameControllerButton>(held.code));
}

void ControlsMenu::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (input != nullptr && input->LastPadLayout() != m_shownLayout) {
        RefreshRows(); // another kind of pad in hand: its own button names
    }
    if (m_capture) {
        // Without an input system the capture simply stays open.
        if (input == nullptr || GetWorld().GetTime().FrameCount() == m_capture->startFrame) {
            return; // the press that started the capture is not its answer
        }
        if (const auto key = input->KeyPressedThisFrame()) {
            // Tested before the device, so Escape also cancels a pad capture and is never passed
            // to Choose from here.
            if (*key == SDL_SCANCODE_ESCAPE) {
                CancelCapture();
                return;
            }
            // While a pad button is asked for, other keys are ignored and the check goes on to the
            // pad.
            if (m_capture->device == Device::Key) {
                Choose(*key);
                return;
            }
        }
        if (const auto button = input->GamepadButtonPressedThisFrame()) {
            // Back cancels as Escape does; so does B while a key is asked for, which no pad button
            // answers. While a pad button is asked for, B is an answer like any other.
            const bool cancels = *button == SDL_CONTROLLER_BUTTON_BACK ||
                                 (*button == SDL_CONTROLLER_BUTTON_B && m_capture->device == Device::Key);
            if (cancels) {
                // CancelCapture would wait only for Escape; here the pad button just pressed is
                // the one whose release matters.
                Say({});
                EndCapture(Held{Device::Pad, *button});
            } else if (m_capture->device == Device::Pad) {
                Choose(*button);
            }
        }
        // The base update is skipped for the whole capture, so a press meant as an answer does not
        // drive the menu.
        return;
    }
    if (m_waitForRelease) {
        // The base update stays skipped while the key is down and resumes in the frame that finds
        // it released.
        if (StillHeld(*m_waitForRelease)) {
            return;
        }
        m_waitForRelease.reset();
        SetNavigation(true);
    }
    Menu::Update();
}

} // namespace game
