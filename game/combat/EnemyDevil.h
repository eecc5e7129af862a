#pragma once

#include "game/combat/Enemy.h"

namespace game {

// Fires one shot at the player, turned by a random angle within m_spread degrees.
class EnemyDevil : public Enemy {
public:
    float m_spread = 5.0f;

    EnemyDevil() { m_firesPattern = true; }

    static void DeclareFields(engine::ComponentFields<EnemyDevil>& fields);

protected:
    void FirePattern(engine::Vec3 source) override;
};

} // namespace game
