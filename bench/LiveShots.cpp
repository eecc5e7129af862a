/*
 * Counts the projectiles in play by walking the instances of the world's object pools.
 */
#include "bench/LiveShots.h"

#include "game/combat/Projectile.h"
#include "game/core/GameServices.h"
#include "game/core/ObjectPooler.h"

namespace bench {

int LiveShots(engine::World& world) {
    int live = 0;
    for (const auto& pool : game::ObjectPooler::Of(world).m_pooler->m_pools) {
        for (const auto& instance : pool.m_pool) {
            const game::PoolableObject* object = instance.Get();
            // The null test must come before GetObject; the cast leaves out pooled objects of
            // other types.
            live += object != nullptr && object->GetObject().IsActiveInHierarchy() &&
                    dynamic_cast<const game::Projectile*>(object) != nullptr;
        }
    }
    return live;
}

} // namespace bench
