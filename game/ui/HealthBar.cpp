/*
 * Shows an entity's health as a filled bar, with a second bar that trails behind when health
 * drops. Setup binds the entity and activates the object; Update then follows the entity each
 * frame and deactivates the object once the entity is gone or inactive. After that it takes
 * another Setup, or an activation from elsewhere, to show it again.
 */
#include "game/ui/HealthBar.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageableEntity.h"

#include <algorithm>

namespace game {

void HealthBar::DeclareFields(engine::ComponentFields<HealthBar>& fields) {
    fields.Field("m_bossName", &HealthBar::m_bossName)
        .Field("m_bar", &HealthBar::m_bar)
        .Field("m_damageBar", &HealthBar::m_damageBar)
        .Field("m_damageBarDepleteRate", &HealthBar::m_damageBarDepleteRate);
}

float HealthBar::HealthFraction(const DamageableEntity& entity) {
    // A maximum of 0 would divide by zero: such an entity shows an empty bar.
    return entity.m_currentMaxHealth > 0
               ? static_cast<float>(entity.m_health) / static_cast<float>(entity.m_currentMaxHealth)
               : 0.0f;
}

void HealthBar::Setup(DamageableEntity& entity, const engine::TextKey& title,
                      std::vector<engine::TextArg> args) {
    if (engine::Text* shown = m_bossName.Get()) {
        shown->SetText(title, std::move(args));
    }
    m_entity = &entity;
    if (engine::Image* bar = m_bar.Get()) {
        bar->m_fillAmount = HealthFraction(entity);
    }
    // Activated last, once the entity is bound: Update hides the bar again if it finds none.
    GetObject().SetActive(true);
}

void HealthBar::Setup(engine::SceneObject& object, const engine::TextKey& title,
                      std::vector<engine::TextArg> args) {
    // An object without a DamageableEntity changes nothing, so the bar keeps whatever it showed
    // before.
    if (DamageableEntity* entity = object.GetComponent<DamageableEntity>()) {
        Setup(*entity, title, std::move(args));
    }
}

void HealthBar::Update() {
    const DamageableEntity* entity = m_entity.Get();
    if (entity == nullptr || !entity->GetObject().IsActiveInHierarchy()) {
        GetObject().SetActive(false);
        return;
    }
    const float health = HealthFraction(*entity);
    if (engine::Image* bar = m_bar.Get()) {
        bar->m_fillAmount = health;
    }
    if (engine::Image* trailing = m_damageBar.Get()) {
        const float fallen =
            trailing->m_fillAmount - m_damageBarDepleteRate * GetWorld().GetTime().DeltaTime();
        // The trailing bar sinks at a steady rate and stops at the health: at 0.8 with a rate of
        // 0.2, a frame of 0.1 s brings it to 0.78. After healing, the lower bound lifts it
        // straight up to the health. Capping that bound at 1 keeps it from passing the upper one,
        // which std::clamp requires, should health exceed its maximum.
        trailing->m_fillAmount = std::clamp(fallen, std::min(health, 1.0f), 1.0f);
    }
}

} // namespace game
