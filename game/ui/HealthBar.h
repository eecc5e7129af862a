#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/TextKey.h"

#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class DamageableEntity;

// The HUD's boss health bar: the bar shows the tracked entity's health fraction, and a trailing bar
// behind it falls to the new value at a steady rate after each hit. It hides itself once the entity
// is gone or inactive (a dead boss back in its pool).
class HealthBar : public engine::Component {
public:
    engine::Ref<engine::Text> m_bossName;
    engine::Ref<engine::Image> m_bar;
    engine::Ref<engine::Image> m_damageBar;
    // Fill per second at which the trailing bar catches up.
    float m_damageBarDepleteRate = 0.333f;
    engine::Ref<DamageableEntity> m_entity;

    static void DeclareFields(engine::ComponentFields<HealthBar>& fields);

    // Tracks entity under the title (a text key and its placeholders' values) and shows the bar.
    void Setup(DamageableEntity& entity, const engine::TextKey& title,
               std::vector<engine::TextArg> args = {});
    // The same for the damageable entity on object (a boss just spawned); nothing without one.
    void Setup(engine::SceneObject& object, const engine::TextKey& title,
               std::vector<engine::TextArg> args = {});
    void Update() override;

private:
    static float HealthFraction(const DamageableEntity& entity);
};

} // namespace game
