/*
 * Lets the player enter a name and reports one answer through onConfirmed or onCancelled. OnCreate
 * builds the on-screen keys and selects the first; from then on Update turns keyboard and gamepad
 * input into calls to Type, Backspace and Confirm, while a press on an on-screen key reaches Type
 * through the action it was given. m_name holds the text as UTF-8, and Refresh copies its state to
 * the widgets. m_answered is set before either callback runs, which keeps the answer to a single
 * one even when the screen is destroyed in response.
 */
#include "game/services/SignInScreen.h"

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {
const engine::TextKey kCancelLabel = engine::CodeTextKey("signin.cancel");
const engine::TextKey kQuitQuestion = engine::CodeTextKey("signin.quit_question");
} // namespace

namespace {
// The characters of a text, each as its UTF-8 sequence; bytes that are not part of a valid character
// are left out, so that the name is always valid UTF-8.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t length = engine::Utf8CharacterLength(text, i);
        // A length of 0 marks a byte that starts no valid character. Only that byte is skipped, so
        // reading picks up again at the next one: 'A', 0xFF, 'B' gives "A" and "B".
        if (length == 0) {
            ++i;
            continue;
        }
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// The on-screen keys are the one way to type a name with a gamepad or a touch.
std::string KeyRowsProblem(const std::vector<std::string>& rows) {
    // An empty result means the rows are accepted. The row number in the message counts from 0:
    // for {"abc", ""} it is "row 1 has no keys".
    if (rows.empty()) {
        return "needs at least one row of keys";
    }
    const auto empty = std::find(rows.begin(), rows.end(), std::string());
    return empty == rows.end() ? std::string()
                               : "row " + std::to_string(empty - rows.begin()) + " has no keys";
}

// Needs a non-empty character, which Characters guarantees. The cast matters because char may be
// signed, and the lead byte of a multi-byte character would then compare as negative. Tab (0x09)
// and Delete (0x7F) are refused; 'A' (0x41) and every multi-byte character pass.
bool Printable(const std::string& character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    return lead >= 0x80 || (lead >= 0x20 && lead != 0x7F);
}
} // namespace

void SignInScreen::DeclareFields(engine::ComponentFields<SignInScreen>& fields) {
    fields.Field("m_nameText", &SignInScreen::m_nameText)
        .Field("m_placeholder", &SignInScreen::m_placeholder)
        .Field("m_keyboard", &SignInScreen::m_keyboard)
        .Field("m_keyTemplate", &SignInScreen::m_keyTemplate)
        .Field("m_keyRows", &SignInScreen::m_keyRows, KeyRowsProblem)
        .Field("m_keyPitch", &SignInScreen::m_keyPitch)
        .Field("m_confirmButton", &SignInScreen::m_confirmButton)
        .Field("m_cancelButton", &SignInScreen::m_cancelButton)
        .Field("m_maxLength", &SignInScreen::m_maxLength, engine::InRange<1, 64>)
        .Field("m_caretBlinkSeconds", &SignInScreen::m_caretBlinkSeconds);
}

// BuildKeys looks up "Type" by this exact name, so a rename has to be made in both places or the
// on-screen keys do nothing when pressed.
void SignInScreen::DeclareActions(engine::ComponentActions<SignInScreen>& actions) {
    actions.Action("Type", &SignInScreen::Type)
        .Action("Backspace", &SignInScreen::Backspace)
        .Action("Confirm", &SignInScreen::Confirm)
        .Action("Cancel", &SignInScreen::Cancel);
}

void SignInScreen::OnCreate() {
    BuildKeys();
    // Must follow BuildKeys, which sets m_firstKey. If no keys were built, this clears the
    // selection.
    SelectObject(m_firstKey.Get());
    Refresh();
}

void SignInScreen::BuildKeys() {
    engine::RectTransform* keyboard = m_keyboard.Get();
    // Without a keyboard area, a key template or assets no keys are made, and the name can still
    // be typed on a keyboard.
    if (keyboard == nullptr || m_keyTemplate == nullptr || !GetWorld().HasAssets()) {
        return;
    }
    const engine::ComponentType* type = GetWorld().Assets().Types().Find(typeid(SignInScreen));
    // Stays null when the component type or its action is not registered. The keys are then still
    // placed and labelled, but get no click call.
    const engine::ActionDecl* typeAction = type != nullptr ? type->FindAction("Type") : nullptr;
    const float rows = static_cast<float>(m_keyRows.size());
    for (size_t row = 0; row < m_keyRows.size(); ++row) {
        const auto keys = Characters(m_keyRows[row]);
        for (size_t column = 0; column < keys.size(); ++column) {
            engine::SceneObject& key =
                GetWorld().Instantiate(*m_keyTemplate, {}, 0.0f, &keyboard->GetObject());
            if (auto* rect = key.GetComponent<engine::RectTransform>()) {
                // Centres each row on the keyboard area, with row 0 at the top. At a pitch of 14,
                // three keys lie at x = -14, 0 and 14, four at -21, -7, 7 and 21; three rows lie
                // at y = 14, 0 and -14. The sizes become float before the subtraction, since an
                // unsigned difference could not go below zero.
                rect->m_anchoredPosition = {
                    (static_cast<float>(column) - (static_cast<float>(keys.size()) - 1.0f) / 2.0f) *
                        m_keyPitch.x,
                    ((rows - 1.0f) / 2.0f - static_cast<float>(row)) * m_keyPitch.y};
            }
            if (auto* label = key.GetComponentInChildren<engine::Text>()) {
                label->SetText(keys[column]);
            }
            if (auto* button = key.GetComponent<engine::Button>();
                button != nullptr && typeAction != nullptr) {
                button->m_onClick.AddCall(GetObject(), *typeAction, keys[column]);
            }
            // Set once, so it stays the first character of the first row that produced a key.
            if (!m_firstKey) {
                m_firstKey = &key;
            }
        }
    }
}

void SignInScreen::SelectObject(engine::SceneObject* object) {
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->SetSelectedGameObject(object);
    }
}

void SignInScreen::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (input == nullptr || m_answered) {
        return;
    }
    const engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
    if (!input->TextTyped().empty()) {
        Type(input->TextTyped());
        // Keyboard typing: the on-screen keys let go of the selection so that letters and Space
        // do not move or press them, and Enter confirms.
        m_typing = true;
        SelectObject(nullptr);
    }
    // Read after the typed text was handled, so Enter can confirm in the same frame in which the
    // last letters arrive. With an object selected, Enter and the arrows are not handled here.
    const bool nothingSelected = events == nullptr || events->CurrentSelectedGameObject() == nullptr;
    if (m_typing && nothingSelected) {
        if (input->GetKeyDown(SDL_SCANCODE_RETURN) || input->GetKeyDown(SDL_SCANCODE_KP_ENTER)) {
            Confirm();
            return;
        }
        const bool arrows = input->GetKeyDown(SDL_SCANCODE_UP) || input->GetKeyDown(SDL_SCANCODE_DOWN) ||
                            input->GetKeyDown(SDL_SCANCODE_LEFT) || input->GetKeyDown(SDL_SCANCODE_RIGHT);
        if (arrows || input->LastDevice() == engine::InputSystem::Device::Gamepad) {
            m_typing = false;
            SelectObject(m_firstKey.Get());
        }
    }
    // The gamepad buttons are compared with their state in the previous frame, so holding B
    // deletes one character and not one per frame.
    const bool padBack = input->GamepadButton(SDL_CONTROLLER_BUTTON_B);
    const bool padStart = input->GamepadButton(SDL_CONTROLLER_BUTTON_START);
    if (input->GetKeyDown(SDL_SCANCODE_BACKSPACE) || (padBack && !m_padBackWasDown)) {
        Backspace();
    }
    // Escape only moves the selection to the cancel button; the player still has to press it.
    if (input->GetKeyDown(SDL_SCANCODE_ESCAPE)) {
        SelectObject(m_cancelButton ? &m_cancelButton->GetObject() : nullptr);
    }
    if (padStart && !m_padStartWasDown && !m_name.empty()) {
        SelectObject(m_confirmButton ? &m_confirmButton->GetObject() : nullptr);
    }
    m_padBackWasDown = padBack;
    m_padStartWasDown = padStart;
    // Runs each frame until the answer, because the caret blinks with time even when the name does
    // not change.
    Refresh();
}

// The limit counts characters, not bytes: with m_maxLength at 12, twelve three-byte characters
// fit, although they take 36 bytes. Input past the limit is dropped. The split copy in name grows
// together with m_name, so the length and leading-space checks see each character just added.
void SignInScreen::Type(std::string_view characters) {
    ShowCancelQuestion(false);
    auto name = Characters(m_name);
    for (const std::string& character : Characters(characters)) {
        if (static_cast<int32_t>(name.size()) >= m_maxLength) {
            break;
        }
        if (Printable(character) && !(name.empty() && character == " ")) {
            name.push_back(character);
            m_name += character;
        }
    }
    Refresh();
}

void SignInScreen::Backspace() {
    ShowCancelQuestion(false);
    const auto name = Characters(m_name);
    if (!name.empty()) {
        // Cuts off all bytes of the last character, so a two-byte "é" goes as a whole and m_name
        // stays valid UTF-8.
        m_name.resize(m_name.size() - name.back().size());
    }
    Refresh();
}

void SignInScreen::Confirm() {
    // Only trailing spaces need trimming, since Type accepts none at the start. For the same
    // reason a name that held a character is not emptied here.
    while (!m_name.empty() && m_name.back() == ' ') {
        m_name.pop_back();
    }
    if (m_answered || m_name.empty()) {
        Refresh();
        return;
    }
    // Set before the callback: if the receiver destroys the screen, OnDestroy then finds it
    // answered and does not report a cancel as well.
    m_answered = true;
    if (onConfirmed) {
        onConfirmed(m_name);
    }
}

void SignInScreen::Cancel() {
    if (m_answered) {
        return;
    }
    if (!m_cancelAsked) {
        // Cancelling quits the game: the button asks first, and a second press means it.
        ShowCancelQuestion(true);
        return;
    }
    AnswerCancelled();
}

// Does nothing unless the state changes, so Type and Backspace can call it each time without
// rewriting the label.
void SignInScreen::ShowCancelQuestion(bool asked) {
    if (asked == m_cancelAsked) {
        return;
    }
    m_cancelAsked = asked;
    if (engine::Button* button = m_cancelButton.Get()) {
        if (auto* label = button->GetObject().GetComponentInChildren<engine::Text>()) {
            label->SetText(asked ? kQuitQuestion : kCancelLabel);
        }
    }
}

// Shared by the second press of the cancel button and by OnDestroy. After a confirm or an earlier
// cancel it does nothing.
void SignInScreen::AnswerCancelled() {
    if (m_answered) {
        return;
    }
    m_answered = true;
    if (onCancelled) {
        onCancelled();
    }
}

void SignInScreen::OnDestroy() {
    AnswerCancelled();
}

void SignInScreen::Refresh() {
    if (engine::Text* text = m_nameText.Get()) {
        const double realTime = GetWorld().GetTime().RealTime();
        // The caret is on for the first half of each period. With 0.5 seconds the period is 1
        // second: at time 3.2 the remainder 0.2 shows it, at 3.7 the remainder 0.7 hides it. A
        // blink time of 0 or less keeps it on, which also avoids dividing by a zero period.
        const bool caretOn = m_answered || m_caretBlinkSeconds <= 0.0f ||
                             std::fmod(realTime, 2.0 * m_caretBlinkSeconds) < m_caretBlinkSeconds;
        // Empty, the placeholder speaks for the field.
        text->SetText(m_name.empty() ? "" : m_name + (caretOn && !m_answered ? "_" : ""));
    }
    if (engine::SceneObject* placeholder = m_placeholder.Get()) {
        placeholder->SetActive(m_name.empty());
    }
    if (engine::Button* confirm = m_confirmButton.Get()) {
        confirm->m_interactable = !m_name.empty();
    }
}

} // namespace game
