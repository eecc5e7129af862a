/*
 * Looks up names that one table gives in the table that must hold them. Each lookup runs only when
 * both tables are found, so a smaller set of assets can still be checked. Failures are reported in
 * the context of the table that gives the name, not the one searched.
 */
#include "game/core/GameDataChecks.h"

#include "engine/data/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPooler.h"

#include <string>
#include <string_view>

namespace game {

namespace {
// Every entry that can appear in a run has a pool object named prefix + its name.
template <class Table>
void CheckPoolNames(const engine::AssetDatabase& assets, std::string_view tableName, const Table& table,
                    const ObjectPoolData& pools, std::string_view prefix) {
    engine::DecodeContext context = assets.TableContext(tableName);
    auto data = context.Enter("data");
    for (size_t i = 0; i < table.data.size(); ++i) {
        const auto& entry = table.data[i];
        // A disabled entry needs no pool, so it is passed over before its position is entered.
        if (entry.m_disabled) {
            continue;
        }
        auto position = context.Enter(i);
        auto field = context.Enter("m_name");
        // With the prefix "Enemy_", an entry named "Bat" needs a pool named exactly "Enemy_Bat".
        const std::string pool = std::string(prefix) + entry.m_name;
        if (FindEntry(pools, pool) == nullptr) {
            context.Fail("no pool named \"" + pool + "\" in ObjectPoolData for it");
        }
    }
}
} // namespace

// The music check does not depend on the pool checks, and enemies and bosses are checked
// independently of each other, so one absent table skips only the checks that use it.
void CheckTableReferences(const engine::AssetDatabase& assets) {
    const auto* stages = assets.Find<StageData>("StageData");
    const auto* music = assets.Find<BGMData>("BGMData");
    if (stages != nullptr && music != nullptr) {
        engine::DecodeContext context = assets.TableContext("StageData");
        auto data = context.Enter("data");
        for (size_t i = 0; i < stages->data.size(); ++i) {
            auto position = context.Enter(i);
            auto field = context.Enter("m_bgm");
            const std::string& track = stages->data[i].m_bgm;
            if (FindEntry(*music, track) == nullptr) {
                context.Fail("no music track named \"" + track + "\" in BGMData");
            }
        }
    }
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
