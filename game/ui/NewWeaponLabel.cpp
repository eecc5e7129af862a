#include "game/ui/NewWeaponLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {
constexpr std::string_view kWeaponPrefix = "Weapon_";
} // namespace

void NewWeaponLabel::DeclareFields(engine::ComponentFields<NewWeaponLabel>& fields) {
    fields.Field("m_animator", &NewWeaponLabel::m_animator).Field("m_text", &NewWeaponLabel::m_text);
}

std::string NewWeaponLabel::DisplayName(std::string_view name) {
    std::string shown(name);
    for (size_t at = shown.find(kWeaponPrefix); at != std::string::npos; at = shown.find(kWeaponPrefix, at)) {
        shown.erase(at, kWeaponPrefix.size());
    }
    return shown;
}

void NewWeaponLabel::Show(std::string_view name) {
    if (engine::Text* text = m_text.Get()) {
        text->SetText(DisplayName(name));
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
    if (const engine::Image* panel = animator->GetObject().GetComponent<engine::Image>()) {
        text->m_color.a = panel->m_color.a;
    }
}

} // namespace game
