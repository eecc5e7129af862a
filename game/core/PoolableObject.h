#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"

#include <cstdint>

namespace game {

class ObjectPooler;

// Base of every pooled object. An instance is idle while its object is not active in the hierarchy
// and busy otherwise; it goes back to the pool simply by being deactivated, by its own logic or,
// with m_autoDisable, m_lifetime seconds after each spawn (a timer, so a pooled object without
// per-frame work of its own is never walked each frame). Pooled objects are deactivated, never
// destroyed one by one, so a reference to one stays valid across reuse: code that must not follow a
// recycled target checks that it is still active.
class PoolableObject : public engine::Component {
public:
    bool m_autoDisable = false;
    float m_lifetime = 5.0f;

    static void DeclareFields(engine::ComponentFields<PoolableObject>& fields);

    // Called by the pool on every hand-out: activates the object and restarts the lifetime.
    virtual void OnSpawn();
    void OnTimer() override;
    void OnDisable() override;

protected:
    // The lifetime is over: the object goes back to the pool.
    virtual void OnLifetimeEnd();
    // How much earlier than m_lifetime the lifetime may end: it was a countdown of frame times, which
    // lands a hair above zero after the whole lifetime.
    virtual float LifetimeTolerance() const;

private:
    friend class ObjectPooler;

    // Which pool and place this instance has, so going idle can tell the pool.
    engine::Ref<ObjectPooler> m_pooler;
    uint32_t m_poolIndex = 0;
    uint32_t m_instanceIndex = 0;
};

} // namespace game
