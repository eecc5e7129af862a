/*
 * Enters the boss components and the boss laser in the type registry, each under a string name and
 * with its direct base class, a base ahead of the bosses derived from it.
 */
#include "game/bosses/BossTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossGrallo.h"
#include "game/bosses/BossOmbrin.h"
#include "game/bosses/BossSnowman.h"
#include "game/bosses/BossTessik.h"
#include "game/bosses/BossUmbrella.h"
#include "game/bosses/LaserTessik.h"
#include "game/combat/Enemy.h"
#include "game/combat/Laser.h"

namespace game {

void RegisterBossTypes(engine::TypeRegistry& types) {
    types.Register<Boss, Enemy>("Boss");
    types.Register<BossGrallo, Boss>("BossGrallo");
    types.Register<BossOmbrin, BossGrallo>("BossOmbrin");
    types.Register<BossTessik, Boss>("BossTessik");
    types.Register<BossSnowman, Boss>("BossSnowman");
    // The base given is BossSnowman rather than Boss, matching the class declaration.
    types.Register<BossUmbrella, BossSnowman>("BossUmbrella");
    types.Register<LaserTessik, Laser>("LaserTessik");
}

} // namespace game
