/*
 * Runs one use of a pooled object: OnSpawn activates it and may start a timer, the timer's end
 * deactivates it, and OnDisable then reports it idle to its pooler.
 */
#include "game/core/PoolableObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"

namespace game {

void PoolableObject::DeclareFields(engine::ComponentFields<PoolableObject>& fields) {
    fields.Field("m_autoDisable", &PoolableObject::m_autoDisable)
        .Field("m_lifetime", &PoolableObject::m_lifetime);
}

void PoolableObject::OnSpawn() {
    GetObject().SetActive(true);
    if (m_autoDisable && IsActiveAndEnabled()) {
        // A lifetime of 5 with the base tolerance of 0.0001 sets the timer to 4.9999 seconds.
        SetTimer(m_lifetime - LifetimeTolerance());
    }
}

void PoolableObject::OnTimer() {
    OnLifetimeEnd();
}

void PoolableObject::OnLifetimeEnd() {
    GetObject().SetActive(false);
}

float PoolableObject::LifetimeTolerance() const {
    return Utils::kCountdownTolerance;
}

void PoolableObject::OnDisable() {
    // Disabling just this component leaves the object active, thus still busy, and reports
    // nothing.
    if (!GetObject().IsActiveInHierarchy()) {
        if (ObjectPooler* pooler = m_pooler.Get()) {
            pooler->MarkIdle(*this);
        }
    }
}

} // namespace game
