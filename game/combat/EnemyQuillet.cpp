/*
 * Adds two things to the base enemy: a repeating call on a countdown that runs apart from firing,
 * and a fire pattern whose shots each get their own random angle. OnEnable loads the countdown,
 * and Update runs it after the base step.
 */
#include "game/combat/EnemyQuillet.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"

namespace game {

void EnemyQuillet::DeclareFields(engine::ComponentFields<EnemyQuillet>& fields) {
    fields.Field("m_idleSfxName", &EnemyQuillet::m_idleSfxName, SoundName)
        .Field("m_idleSfxInterval", &EnemyQuillet::m_idleSfxInterval)
        .Field("m_projectileAmount", &EnemyQuillet::m_projectileAmount, engine::InRange<0, 1000>);
}

void EnemyQuillet::OnEnable() {
    Enemy::OnEnable();
    m_sfxTimer = m_idleSfxInterval;
}

void EnemyQuillet::Update() {
    Enemy::Update();
    // An interval of zero or less leaves the timer there from OnEnable on, which keeps the call
    // silent.
    if (m_dead || GameOver() || m_sfxTimer <= 0.0f) {
        return;
    }
    m_sfxTimer -= GetWorld().GetTime().DeltaTime();
    if (m_sfxTimer <= 0.0f) {
        // The timer restarts whether or not the player is near, so a player who comes into range
        // is called at the next expiry, not at once.
        m_sfxTimer = m_idleSfxInterval;
        if (DistanceToPlayer() <= m_maxFireRange) {
            PlaySFX(GetWorld(), m_idleSfxName);
        }
    }
}

void EnemyQuillet::FirePattern(engine::Vec3 source) {
    engine::Random& random = GetWorld().GetRandom();
    for (int32_t i = 0; i < m_projectileAmount; ++i) {
        m_aimAngle = random.Range(0.0f, 360.0f);
        Shoot(m_projectile, source, m_aimAngle, m_projectileSpeedMult * m_projectileSpeed);
    }
}

} // namespace game
