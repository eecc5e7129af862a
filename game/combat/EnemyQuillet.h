#pragma once

#include "game/combat/Enemy.h"
#include "game/core/CodeNames.h"

#include <string>

namespace game {

// Defaults of EnemyQuillet's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kEnemyQuilletIdleSfxName = DeclareCodeName(NameTable::Sound, "Quillet_Idle");

// Sprays m_projectileAmount shots in random directions, and calls out every m_idleSfxInterval seconds
// while the player is within m_maxFireRange, whether or not it fires.
class EnemyQuillet : public Enemy {
public:
    std::string m_idleSfxName = kEnemyQuilletIdleSfxName;
    float m_idleSfxInterval = 3.0f;
    int32_t m_projectileAmount = 3;
    float m_sfxTimer = 0.0f;

    EnemyQuillet() { m_firesPattern = true; }

    static void DeclareFields(engine::ComponentFields<EnemyQuillet>& fields);

    void OnEnable() override;
    void Update() override;

protected:
    void FirePattern(engine::Vec3 source) override;
};

} // namespace game
