/*
 * Show sets the name and fires the animator's trigger, and LateUpdate then copies the panel's
 * opacity to the text every frame. Either reference may be empty without stopping the other half
 * of Show.
 */
#include "game/ui/NewWeaponLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void NewWeaponLabel::DeclareFields(engine::ComponentFields<NewWeaponLabel>& fields) {
    fields.Field("m_animator", &NewWeaponLabel::m_animator).Field("m_text", &NewWeaponLabel::m_text);
}

void NewWeaponLabel::Show(const engine::TextKey& displayName) {
    if (engine::Text* text = m_text.Get()) {
        text->SetText(displayName);
    }
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("show");
    }
}

void NewWeaponLabel::LateUpdate() {
    const engine::Animator* animator = m_animator.Get();
    engine::Text* text = m_text.Get();
    if (animator == nullptr || text == nullptr) {
        return;
    }
    // The panel is the image on the animator's own object. Only alpha is copied, so the text keeps
    // its own colour.
    if (const engine::Image* panel = animator->GetObject().GetComponent<engine::Image>()) {
        text->m_color.a = panel->m_color.a;
    }
}

} // namespace game
