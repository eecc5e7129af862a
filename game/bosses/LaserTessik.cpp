/*
 * Adds a burst of bullets to the base laser and ties the laser's warning phase to the boss that
 * fired it. OnEnable clears the boss link, the boss sets it after the spawn, and Update withdraws
 * the laser if that boss is not active. When the laser fires, EnableLaser picks the normal or hard
 * numbers and FireRing spawns the bullets around m_hitPosition.
 */
#include "game/bosses/LaserTessik.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/bosses/BossTessik.h"
#include "game/combat/Projectile.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

namespace {
// Without a game manager the normal ring is used.
bool HardMode(engine::World& world) {
    const GameManager* manager = GameManager::Of(world).m_game.Get();
    return manager != nullptr && manager->m_sessionConfig.m_hardMode;
}
} // namespace

// The bullet counts are held to 0 to 1000 because they bound FireRing's loop. m_boss is not
// declared here, as it is set at run time only.
void LaserTessik::DeclareFields(engine::ComponentFields<LaserTessik>& fields) {
    fields.Field("m_ringBullet", &LaserTessik::m_ringBullet, PoolName)
        .Field("m_ringSfxName", &LaserTessik::m_ringSfxName, SoundName)
        .Field("m_ringBullets", &LaserTessik::m_ringBullets, engine::InRange<0, 1000>)
        .Field("m_ringStep", &LaserTessik::m_ringStep)
        .Field("m_ringStartSpeed", &LaserTessik::m_ringStartSpeed)
        .Field("m_ringAcceleration", &LaserTessik::m_ringAcceleration)
        .Field("m_ringMaxSpeed", &LaserTessik::m_ringMaxSpeed)
        .Field("m_ringBulletsHard", &LaserTessik::m_ringBulletsHard, engine::InRange<0, 1000>)
        .Field("m_ringStepHard", &LaserTessik::m_ringStepHard)
        .Field("m_ringOffsetHard", &LaserTessik::m_ringOffsetHard)
        .Field("m_ringAccelerationHard", &LaserTessik::m_ringAccelerationHard)
        .Field("m_ringMaxSpeedHard", &LaserTessik::m_ringMaxSpeedHard)
        .Field("m_ringTurnHard", &LaserTessik::m_ringTurnHard);
}

// A pooled laser is enabled again and again, so a link left from its last use would tie it to the
// wrong boss.
void LaserTessik::OnEnable() {
    m_boss = nullptr;
    Laser::OnEnable();
}

void LaserTessik::Update() {
    Laser::Update();
    // Still warning with its boss dead, gone or never set: withdraw before firing.
    if (!BossActive() && m_timer > m_duration && GetObject().IsActiveInHierarchy()) {
        GetObject().SetActive(false);
    }
}

bool LaserTessik::BossActive() const {
    const BossTessik* boss = m_boss.Get();
    return boss != nullptr && !boss->m_dead && boss->GetObject().IsActiveInHierarchy();
}

void LaserTessik::EnableLaser() {
    Laser::EnableLaser();
    PlaySFX(GetWorld(), m_ringSfxName);
    // A random start angle moves the gaps between bullets from one burst to the next.
    const float base = GetWorld().GetRandom().Range(0.0f, 360.0f);
    if (HardMode(GetWorld())) {
        // With the defaults, 15 bullets at 24 degrees fill the circle, and the offset of 12 puts
        // the second ring's bullets midway between the first's. The opposite turn signs make the
        // rings cross.
        FireRing(base, m_ringBulletsHard, m_ringStepHard, m_ringAccelerationHard, m_ringMaxSpeedHard,
                 m_ringTurnHard);
        FireRing(base + m_ringOffsetHard, m_ringBulletsHard, m_ringStepHard, m_ringAccelerationHard,
                 m_ringMaxSpeedHard, -m_ringTurnHard);
    } else {
        FireRing(base, m_ringBullets, m_ringStep, m_ringAcceleration, m_ringMaxSpeed, 0.0f);
    }
}

void LaserTessik::FireRing(float base, int32_t bullets, float step, float acceleration, float maxSpeed,
                           float turn) {
    for (int32_t k = 0; k < bullets; ++k) {
        // With base 30 and step 18, the third bullet (k = 2) stands at 66 degrees. The same angle
        // sets its place on the ring and its spawn rotation.
        const float theta = base + step * static_cast<float>(k);
        engine::SceneObject* shot =
            SpawnPooled(GetWorld(), m_ringBullet, m_hitPosition + Utils::DegreesToVector2(theta), theta);
        // A failed spawn, or a pooled object without a Projectile, is passed over and the rest of
        // the ring still comes out.
        if (auto* flight = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr) {
            flight->OverrideSpeed(m_ringStartSpeed, acceleration, 0.0f, maxSpeed, turn);
        }
    }
}

} // namespace game
