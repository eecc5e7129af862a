/*
 * Ties the combat classes to the names they are registered under, and the shot palette to its
 * table. Both functions only fill the registry they are handed and keep no state of their own.
 */
#include "game/combat/CombatTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/combat/AreaOfEffect.h"
#include "game/combat/Bone.h"
#include "game/combat/BurstDragonmute.h"
#include "game/combat/ConstantWorldRotation.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/DelayedDestroy.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyAngel.h"
#include "game/combat/EnemyDevil.h"
#include "game/combat/EnemyFireball.h"
#include "game/combat/EnemyListener.h"
#include "game/combat/EnemyOctopus.h"
#include "game/combat/EnemyPellik.h"
#include "game/combat/EnemyQuillet.h"
#include "game/combat/EnemyTobbin.h"
#include "game/combat/HomingProjectile.h"
#include "game/combat/Laser.h"
#include "game/combat/LaunchedEnemy.h"
#include "game/combat/Mine.h"
#include "game/combat/Projectile.h"
#include "game/combat/ShotPalette.h"
#include "game/core/PoolableObject.h"

namespace game {

// The second template argument is the class's direct base, so the calls spell out the inheritance
// tree: EnemyListener leads to EnemyDevil, Enemy, DamageableEntity and then PoolableObject. A base
// registered here stands before the classes that name it, and a new class should keep that order.
// PoolableObject is named as a base but not registered in this function.
void RegisterCombatTypes(engine::TypeRegistry& types) {
    types.Register<DamageableEntity, PoolableObject>("DamageableEntity");
    types.Register<Enemy, DamageableEntity>("Enemy");
    types.Register<EnemyAngel, Enemy>("EnemyAngel");
    types.Register<EnemyDevil, Enemy>("EnemyDevil");
    types.Register<EnemyListener, EnemyDevil>("EnemyListener");
    types.Register<EnemyPellik, Enemy>("EnemyPellik");
    types.Register<EnemyOctopus, EnemyPellik>("EnemyOctopus");
    types.Register<EnemyQuillet, Enemy>("EnemyQuillet");
    types.Register<EnemyFireball, Enemy>("EnemyFireball");
    types.Register<EnemyTobbin, Enemy>("EnemyTobbin");
    types.Register<Projectile, PoolableObject>("Projectile");
    types.Register<Bone, Projectile>("Bone");
    types.Register<HomingProjectile, Projectile>("HomingProjectile");
    types.Register<Mine, Projectile>("Mine");
    types.Register<LaunchedEnemy, Projectile>("LaunchedEnemy");
    types.Register<AreaOfEffect, PoolableObject>("AreaOfEffect");
    types.Register<Laser, AreaOfEffect>("Laser");
    types.Register<BurstDragonmute, PoolableObject>("BurstDragonmute");
    // Registered without a base argument, like ConstantWorldRotation below, which derives straight
    // from engine::Component.
    types.Register<DelayedDestroy>("DelayedDestroy");
    types.Register<ConstantWorldRotation>("ConstantWorldRotation");
}

// The palette is data and not a component, so it goes to the asset database, together with the
// function that checks it.
void RegisterCombatTables(engine::AssetDatabase& assets) {
    assets.RegisterTable<ShotPalette>("ShotPalette", ShotPalette::Check);
}

} // namespace game
