#pragma once

#include "engine/core/Ref.h"
#include "game/combat/Laser.h"

namespace game {

class BossTessik;

// The boss laser: when it fires, its hit point bursts into a ring of bullets (two interleaved,
// turning rings in hard mode). A laser still in its warning delay withdraws once its boss is dead or
// gone, and one spawned without a boss never fires.
class LaserTessik : public Laser {
public:
    // The ring bullet: a plain shot, since a homing one turns only toward a target, never at a
    // constant rate.
    static constexpr std::string_view kRingBullet = "Projectile_Ring";

    // The boss that fired it; set by the boss right after the spawn, cleared on every activation.
    engine::Ref<BossTessik> m_boss;

    void OnEnable() override;
    void Update() override;

protected:
    void EnableLaser() override;

private:
    bool BossActive() const;
};

} // namespace game
