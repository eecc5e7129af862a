/*
 * Checks names across tables and between code and data, so that a misspelt name fails at load.
 * CheckTableReferences derives pool names from enemy and boss entries, CheckCodeNames looks up the
 * names declared in code, and PoolName and PoolNames serve as lookups for component fields. A
 * table the game lacks is skipped, but the input map is required.
 */
#include "game/core/GameDataChecks.h"

#include "engine/input/InputMap.h"
#include "game/core/ObjectPooler.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace {
// Every entry that can appear in a run has a pool object named prefix + its name.
template <class Table>
void CheckPoolNames(const engine::AssetDatabase& assets, std::string_view tableName, const Table& table,
                    const ObjectPoolData& pools, std::string_view prefix) {
    // The context is opened for the table the name comes from, so the error points at the enemy or
    // boss and not at ObjectPoolData.
    engine::DecodeContext context = assets.TableContext(tableName);
    auto data = context.Enter("data");
    for (size_t i = 0; i < table.data.size(); ++i) {
        const auto& entry = table.data[i];
        // Only m_disabled exempts an entry: an enemy of weight 0 or a special boss still needs its
        // pool. An enabled enemy named Bat needs Enemy_Bat.
        if (entry.m_disabled) {
            continue;
        }
        auto position = context.Enter(i);
        auto field = context.Enter("m_name");
        const std::string pool = std::string(prefix) + entry.m_name;
        if (FindEntry(pools, pool) == nullptr) {
            context.Fail("no pool named \"" + pool + "\" in ObjectPoolData for it");
        }
    }
}
} // namespace

void CheckRequiredAssets(const engine::AssetDatabase& assets) {
    if (assets.Find<engine::InputMap>(engine::InputMap::kAssetName) == nullptr) {
        // With no folders the reported path is just input.json; otherwise it is placed in the
        // first folder.
        const std::filesystem::path first = assets.Folders().empty() ? "" : assets.Folders().front();
        throw engine::DataError((first / "input.json").string(), "",
                                "missing from every asset folder: without the input map nothing can be "
                                "controlled");
    }
}

void PoolName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<ObjectPoolData>(name, "ObjectPoolData", "pool", context);
}

void PoolNames(const std::vector<std::string>& names, engine::DecodeContext& context) {
    RequireEntries<ObjectPoolData>(names, "ObjectPoolData", "pool", context);
}

void CheckCodeNames(const engine::AssetDatabase& assets) {
    RequireCodeNames<ObjectPoolData>(assets, NameTable::ObjectPool, "ObjectPoolData", "pool");
    const auto scenes = engine::AssetDatabase::SceneNames(assets.Folders());
    if (!scenes) {
        throw engine::DataError((assets.Folders().front() / "scenes").string(), "",
                                "the scene list cannot be read: " + scenes.error());
    }
    // No scenes at all counts as a game without that table, so the declared scene names go
    // unchecked.
    if (scenes->empty()) {
        return;
    }
    for (const CodeName& code : CodeNames()) {
        // binary_search relies on SceneNames giving its list in ascending order; in an unsorted
        // one, existing scenes could look missing.
        if (code.table == NameTable::Scene &&
            !std::binary_search(scenes->begin(), scenes->end(), code.name)) {
            throw engine::DataError((assets.Folders().front() / "scenes").string(), "",
                                    "no scene named \"" + code.name + "\", which the game's code loads");
        }
    }
}

void CheckTableReferences(const engine::AssetDatabase& assets) {
    if (const auto* pools = assets.Find<ObjectPoolData>("ObjectPoolData")) {
        if (const auto* enemies = assets.Find<EnemyData>("EnemyData")) {
            CheckPoolNames(assets, "EnemyData", *enemies, *pools, "Enemy_");
        }
        if (const auto* bosses = assets.Find<BossData>("BossData")) {
            CheckPoolNames(assets, "BossData", *bosses, *pools, "Boss_");
        }
    }
}

} // namespace game
