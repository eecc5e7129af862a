/*
 * Registers the core component types and data tables, and holds each table's own load rules. A
 * check receives one table and walks its entries, with Enter scopes marking the place a failure is
 * reported at. Rules over a single table live here; those that compare tables, or need the names
 * declared in code, come from GameDataChecks and are added with AddCheck. Spawning, unlocking and
 * saving depend on these rules, so loosening one means handling the broken case where the data is
 * used.
 */
#include "game/core/CoreTypes.h"

#include "engine/data/AssetDatabase.h"
#include "game/core/GameData.h"
#include "game/core/GameDataChecks.h"
#include "game/core/ObjectPooler.h"
#include "game/core/PoolableObject.h"

#include <fmt/format.h>
#include <set>

namespace game {

namespace {
// Players see an entry by its display name, never by its m_name.
template <class Entry>
void RequireDisplayName(const Entry& entry, const char* kind, engine::DecodeContext& context) {
    // Weapons, stages and bosses share this through their common m_name and m_displayName members.
    // An enemy entry has no m_displayName, so CheckEnemies does not call it.
    if (entry.m_displayName.Empty()) {
        context.Fail(std::string(kind) + " \"" + entry.m_name + "\" has no m_displayName (a text key)");
    }
}

void CheckWeapons(const WeaponData& weapons, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    if (weapons.data.empty()) {
        context.Fail("needs at least one weapon: entry 0 is the weapon every run starts with");
    }
    std::set<std::string> names;
    for (size_t i = 0; i < weapons.data.size(); ++i) {
        auto entry = context.Enter(i);
        if (weapons.data[i].m_prefab == nullptr) {
            context.Fail("weapon \"" + weapons.data[i].m_name + "\" has no m_prefab");
        }
        // insert gives false in second when the name is already in the set, so the later of two
        // equal names is the one reported: with A, B, A the failure lies at data[2].m_name.
        if (!names.insert(weapons.data[i].m_name).second) {
            auto field = context.Enter("m_name");
            context.Fail("weapon name \"" + weapons.data[i].m_name +
                         "\" is used twice; the save file keeps unlocked weapons by name");
        }
        RequireDisplayName(weapons.data[i], "weapon", context);
    }
}

void CheckEnemies(const EnemyData& enemies, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    // Starts false, so a table with no entries fails too.
    bool canSpawn = false;
    for (size_t i = 0; i < enemies.data.size(); ++i) {
        auto entry = context.Enter(i);
        const auto& enemy = enemies.data[i];
        // Equal bounds pass: 2 and 2 is accepted, 3 and 2 fails. Disabled entries are held to this
        // as well.
        if (enemy.m_spawnMin > enemy.m_spawnMax) {
            auto field = context.Enter("m_spawnMin");
            context.Fail(fmt::format("is above m_spawnMax ({} > {})", enemy.m_spawnMin, enemy.m_spawnMax));
        }
        // A weight of 0 or a disabled entry switches one enemy off; the pool needs one that is on.
        canSpawn = canSpawn || (!enemy.m_disabled && enemy.m_weight > 0);
    }
    if (!canSpawn) {
        context.Fail("no enemy can spawn: every entry is disabled or has m_weight 0, and every burst draws "
                     "from the enabled entries by weight");
    }
}

void CheckStages(const StageData& stages, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    if (stages.data.empty()) {
        context.Fail("needs at least one stage: entry 0 is the first stage of every session");
    }
    std::set<std::string> names;
    for (size_t i = 0; i < stages.data.size(); ++i) {
        auto entry = context.Enter(i);
        const auto& stage = stages.data[i];
        // Inserting a stage in front of the others shifts them all: the old entry 0, now at
        // position 1 but still numbered 0, fails here until the indices are renumbered.
        if (stage.m_stageIndex != static_cast<int32_t>(i)) {
            // The stage menu tests unlocks by position and a win unlocks the next position.
            context.Fail("m_stageIndex must equal the entry's position " + std::to_string(i));
        }
        if (!names.insert(stage.m_name).second) {
            context.Fail("stage name \"" + stage.m_name + "\" is used twice; save records are kept by name");
        }
        RequireDisplayName(stage, "stage", context);
    }
}

void CheckBosses(const BossData& bosses, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    bool drawable = false;
    for (size_t i = 0; i < bosses.data.size(); ++i) {
        auto entry = context.Enter(i);
        RequireDisplayName(bosses.data[i], "boss", context);
        // Special and disabled bosses still need a display name; they just don't count here. One
        // ordinary boss is enough, wherever it stands in the list.
        drawable = drawable || (!bosses.data[i].m_disabled && !bosses.data[i].m_specialBoss);
    }
    if (!drawable) {
        // Only a killed boss opens the next level: without one a run could never get past level 0.
        context.Fail("needs a boss that is neither disabled nor special: no other boss is ever drawn, "
                     "and only a killed boss opens the next level");
    }
}

// An empty list passes: whether the pools the game needs exist is left to CheckTableReferences and
// CheckCodeNames, which know the names asked for.
void CheckPools(const ObjectPoolData& pools, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    std::set<std::string> names;
    for (size_t i = 0; i < pools.data.size(); ++i) {
        auto entry = context.Enter(i);
        if (pools.data[i].m_prefab == nullptr) {
            context.Fail("pool \"" + pools.data[i].m_name + "\" has no m_prefab");
        }
        if (!names.insert(pools.data[i].m_name).second) {
            context.Fail("pool name \"" + pools.data[i].m_name + "\" is used twice; pools are found by name");
        }
    }
}
} // namespace

void RegisterCoreTypes(engine::TypeRegistry& types) {
    types.Register<ObjectPooler>("ObjectPooler");
    types.Register<PoolableObject>("PoolableObject");
}

void RegisterCoreTables(engine::AssetDatabase& assets) {
    assets.RegisterTable<WeaponData>("WeaponData", CheckWeapons);
    assets.RegisterTable<StageData>("StageData", CheckStages);
    assets.RegisterTable<EnemyData>("EnemyData", CheckEnemies);
    assets.RegisterTable<BossData>("BossData", CheckBosses);
    assets.RegisterTable<ObjectPoolData>("ObjectPoolData", CheckPools);
    // These three look beyond one table, so they run once everything is loaded, not with a single
    // table.
    assets.AddCheck(CheckTableReferences);
    assets.AddCheck(CheckRequiredAssets);
    assets.AddCheck(CheckCodeNames);
}

} // namespace game
