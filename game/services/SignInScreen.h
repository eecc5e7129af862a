#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// The game's own sign-in screen: the player enters a name and confirms, or cancels. The name is typed
// on a keyboard, or picked letter by letter on the on-screen keys (built at creation from m_keyRows,
// one key template per character) with the arrows, a gamepad, the mouse or a touch. Typing on a
// keyboard leaves the on-screen keys (Enter confirms, the arrows go back to them). Backspace and the
// gamepad's B delete the last character; Escape and the gamepad's Start go to the cancel and confirm
// buttons. Whoever showed the screen hears the answer once: the trimmed name, or the cancel (also when
// the screen goes away unanswered).
class SignInScreen : public engine::Component {
public:
    engine::Ref<engine::Text> m_nameText;
    engine::Ref<engine::SceneObject> m_placeholder;
    engine::Ref<engine::RectTransform> m_keyboard;
    const engine::Template* m_keyTemplate = nullptr;
    std::vector<std::string> m_keyRows;
    engine::Vec2 m_keyPitch{14.0f, 14.0f};
    engine::Ref<engine::Button> m_confirmButton;
    engine::Ref<engine::Button> m_cancelButton;
    int32_t m_maxLength = 12;
    float m_caretBlinkSeconds = 0.5f;

    std::function<void(const std::string&)> onConfirmed;
    std::function<void()> onCancelled;

    static void DeclareFields(engine::ComponentFields<SignInScreen>& fields);
    static void DeclareActions(engine::ComponentActions<SignInScreen>& actions);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Appends the characters (UTF-8) that fit; leading spaces and control characters are dropped.
    void Type(std::string_view characters);
    void Backspace();
    // Answers with the name; ignored while the name is empty.
    void Confirm();
    // The first press asks (the button then reads as a question: cancelling quits the game); a
    // second press answers with the cancel. Typing or deleting takes the question back.
    void Cancel();

    const std::string& Name() const { return m_name; }

private:
    void BuildKeys();
    void Refresh();
    void ShowCancelQuestion(bool asked);
    void AnswerCancelled();
    void SelectObject(engine::SceneObject* object);

    std::string m_name;
    bool m_answered = false;
    bool m_cancelAsked = false;
    bool m_typing = false;
    bool m_padBackWasDown = false;
    bool m_padStartWasDown = false;
    engine::Ref<engine::SceneObject> m_firstKey;
};

} // namespace game
