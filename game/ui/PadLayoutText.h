#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/PadLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextKey.h"

namespace game {

// On a text that names pad buttons ("Esc or B goes back"): shows the text of the layout of the pad in
// hand, so that a PlayStation or a Nintendo pad reads its own buttons. The text's own key is the Xbox
// one, also for a layout without a text here.
class PadLayoutText : public engine::Component {
public:
    engine::TextKey m_playStation;
    engine::TextKey m_nintendo;

    static void DeclareFields(engine::ComponentFields<PadLayoutText>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void Show(engine::PadLayout layout);

    engine::Ref<engine::Text> m_text;
    engine::TextKey m_xbox;
    engine::PadLayout m_shown = engine::PadLayout::Xbox;
};

} // namespace game
