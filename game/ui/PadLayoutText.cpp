/*
 * One text switches between three keys as the layout of the last used pad changes. OnCreate has to
 * run before the first Show, since it saves the text's original key as the Xbox one before Show
 * replaces the text.
 */
#include "game/ui/PadLayoutText.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputSystem.h"

namespace game {

void PadLayoutText::DeclareFields(engine::ComponentFields<PadLayoutText>& fields) {
    fields.Field("m_playStation", &PadLayoutText::m_playStation)
        .Field("m_nintendo", &PadLayoutText::m_nintendo);
}

void PadLayoutText::OnCreate() {
    m_text = GetComponent<engine::Text>();
    if (const engine::Text* text = m_text.Get()) {
        m_xbox = text->m_key;
    }
}

void PadLayoutText::OnEnable() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    Show(input != nullptr ? input->LastPadLayout() : engine::PadLayout::Xbox);
}

void PadLayoutText::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // Comparing with m_shown limits the text change to frames in which the layout differs.
    if (input != nullptr && input->LastPadLayout() != m_shown) {
        Show(input->LastPadLayout());
    }
}

void PadLayoutText::Show(engine::PadLayout layout) {
    engine::Text* text = m_text.Get();
    // Without a text or an original key there is nothing to switch, and m_shown stays as it was.
    if (text == nullptr || m_xbox.Empty()) {
        return;
    }
    m_shown = layout;
    text->SetText(engine::ForLayout(layout, m_xbox, m_playStation, m_nintendo));
}

} // namespace game
