#pragma once

#include "game/combat/Projectile.h"

#include <string>

namespace game {

// A projectile that lies harmless for m_armTime seconds, then arms (its collider switches on) and
// damages what stands on it: a plain mine dies with its first hit, a piercing one hits each entity
// once. A mine with a solid collider takes the projectile's collision rules instead.
class Mine : public Projectile {
public:
    float m_armTime = 0.0f;
    std::string m_armSfxName;
    float m_armTimer = 0.0f;

    static void DeclareFields(engine::ComponentFields<Mine>& fields);

    void Update() override;
    void OnEnable() override;
    // Entering does nothing: a mine acts while something stays on it.
    void OnTriggerBegin(engine::Collider&) override {}
    void OnTriggerStay(engine::Collider& other) override;
};

} // namespace game
