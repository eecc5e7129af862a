/*
 * Gives the engine the core component types and the game's data tables, each table with the rules
 * its entries must meet. A rule set is a plain function handed over with its table; it walks the
 * entries and reports each broken rule through the decode context. Rules that need two tables at
 * once are added separately through AddCheck.
 */
#include "game/core/CoreTypes.h"

#include "engine/data/AssetDatabase.h"
#include "game/core/GameData.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/PoolableObject.h"
#include "game/core/ShotPalette.h"

#include <set>

namespace game {

namespace {
// Players see an entry by its display name, never by its m_name.
template <class Entry>
void RequireDisplayName(const Entry& entry, const char* kind, engine::DecodeContext& context) {
    // The template serves any entry with m_displayName and m_name; m_name only identifies the
    // entry in the message.
    if (entry.m_displayName.Empty()) {
        context.Fail(std::string(kind) + " \"" + entry.m_name + "\" has no m_displayName (a text key)");
    }
}

// An entry without m_sprite passes; a template and a display name are required.
void CheckWeapons(const WeaponData& weapons, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    if (weapons.data.empty()) {
        context.Fail("needs at least one weapon: entry 0 is the weapon every run starts with");
    }
    for (size_t i = 0; i < weapons.data.size(); ++i) {
        // This scope ends with each turn of the loop, so the next index is entered beside this one
        // and not inside it.
        auto entry = context.Enter(i);
        if (weapons.data[i].m_prefab == nullptr) {
            context.Fail("weapon \"" + weapons.data[i].m_name + "\" has no m_prefab");
        }
        RequireDisplayName(weapons.data[i], "weapon", context);
    }
}

// Stages carry the strictest rules because other code addresses them both by position and by name.
// The game manager's session, for one, starts from data.at(0), which throws on an empty table.
void CheckStages(const StageData& stages, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    if (stages.data.empty()) {
        context.Fail("needs at least one stage: entry 0 is the first stage of every session");
    }
    std::set<std::string> names;
    for (size_t i = 0; i < stages.data.size(); ++i) {
        auto entry = context.Enter(i);
        const auto& stage = stages.data[i];
        // Stages with m_stageIndex 0, 2, 1 fail at positions 1 and 2, even though no index is
        // missing.
        if (stage.m_stageIndex != static_cast<int32_t>(i)) {
            // The stage menu tests unlocks by position and a win unlocks the next position.
            context.Fail("m_stageIndex must equal the entry's position " + std::to_string(i));
        }
        // insert gives false in second when the name is already in the set, so the later of two
        // equal names is the one reported.
        if (!names.insert(stage.m_name).second) {
            context.Fail("stage name \"" + stage.m_name + "\" is used twice; save records are kept by name");
        }
        RequireDisplayName(stage, "stage", context);
    }
}

// An empty boss list passes, since the loop then has nothing to test.
void CheckBosses(const BossData& bosses, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    for (size_t i = 0; i < bosses.data.size(); ++i) {
        auto entry = context.Enter(i);
        RequireDisplayName(bosses.data[i], "boss", context);
    }
}

// A repeated pool name has to be refused here because ObjectPooler maps a name to its first entry
// only, which leaves a second one out of reach.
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
    types.Register<GameManager>("GameManager");
    types.Register<ObjectPooler>("ObjectPooler");
    types.Register<PoolableObject>("PoolableObject");
}

// EnemyData has no check function here; the limits on its numbers stand with its field
// declarations.
void RegisterCoreTables(engine::AssetDatabase& assets) {
    assets.RegisterTable<WeaponData>("WeaponData", CheckWeapons);
    assets.RegisterTable<StageData>("StageData", CheckStages);
    assets.RegisterTable<EnemyData>("EnemyData");
    assets.RegisterTable<BossData>("BossData", CheckBosses);
    assets.RegisterTable<ObjectPoolData>("ObjectPoolData", CheckPools);
    assets.RegisterTable<ShotPalette>("ShotPalette", ShotPalette::Check);
    assets.AddCheck(CheckTableReferences);
}

} // namespace game
