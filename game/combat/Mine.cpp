/*
 * Holds back a projectile's collider for a while and feeds lasting contacts into the projectile's
 * hit rule. OnEnable switches the collider off and starts m_armTimer, and Update arms the mine
 * when that runs out.
 */
#include "game/combat/Mine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/GameServices.h"

namespace game {

void Mine::DeclareFields(engine::ComponentFields<Mine>& fields) {
    fields.Field("m_armTime", &Mine::m_armTime).Field("m_armSfxName", &Mine::m_armSfxName, SoundName);
}

void Mine::OnEnable() {
    Projectile::OnEnable();
    // A reused mine still has the collider its last arming switched on.
    if (m_collider != nullptr) {
        m_collider->SetEnabled(false);
    }
    m_armTimer = m_armTime;
}

void Mine::Update() {
    if (m_armTimer > 0.0f) {
        m_armTimer -= DeltaTime();
        if (m_armTimer <= 0.0f) {
            PlaySFX(GetWorld(), m_armSfxName);
            if (m_collider != nullptr) {
                m_collider->SetEnabled(true);
            }
        }
    }
}

void Mine::OnTriggerStay(engine::Collider& other) {
    // Repeats while the contact lasts; HitEntity prevents repeated damage by ending the mine or
    // recording the entity.
    HitEntity(other.GetObject());
}

} // namespace game
