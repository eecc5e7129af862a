/*
 * Checks that the enemy templates and the data table that refers to them fit together. The
 * parameterised test spawns each listed kind by name and looks at its class, health, tag and, for
 * kinds that fire, its projectile's pool. The last test goes the other way, from the table's
 * enabled entries to the templates, so an entry without a template shows up even if no case lists
 * it.
 */
#include "engine/core/SceneObject.h"
#include "game/combat/EnemyAngel.h"
#include "game/combat/EnemyDevil.h"
#include "game/combat/EnemyFireball.h"
#include "game/combat/EnemyListener.h"
#include "game/combat/EnemyOctopus.h"
#include "game/combat/EnemyPellik.h"
#include "game/combat/EnemyQuillet.h"
#include "game/combat/EnemyTobbin.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPooler.h"
#include "tests/support/EnemyFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using game::Enemy;
using testing_support::EnemyFixture;

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing. Classes derived
// from T pass too, so Is<Enemy> holds for every enemy and the rows using it prove only that the
// template spawns.
template <class T> bool Is(const Enemy& enemy) {
    return dynamic_cast<const T*>(&enemy) != nullptr;
}

struct KindCase {
    const char* name;
    bool (*isKind)(const Enemy&);
    // Whether the shot source and pool checks apply. It is false for Tobbin and Dragonmute,
    // although their deaths can release shots.
    bool fires;
};

class EnemyTemplates : public testing::TestWithParam<KindCase> {};

// Every kind the stage spawns ("Enemy_" + its table name) and the two the bosses call in.
TEST_P(EnemyTemplates, SpawnAliveAsTheirKindWithShotsThePoolHolds) {
    const KindCase& kind = GetParam();
    EnemyFixture fixture({0.0f, 6.0f});
    Enemy& enemy = fixture.Spawn(kind.name, {0.0f, 0.0f});
    EXPECT_TRUE(kind.isKind(enemy));
    EXPECT_EQ(enemy.m_health, enemy.m_maxHealth);
    EXPECT_GT(enemy.m_maxHealth, 0);
    EXPECT_TRUE(enemy.GetObject().CompareTag("DamageableEntity")) << "shots damage only tagged entities";
    EXPECT_TRUE(enemy.m_spriteRenderer) << "the look a launched body takes";
    if (kind.fires) {
        ASSERT_FALSE(enemy.m_sources.empty());
        // The projectile is held as a name, so it has to match a pool's name exactly.
        const auto& pools = game::ObjectPooler::Of(fixture.World()).m_pooler->m_pools;
        EXPECT_TRUE(std::any_of(pools.begin(), pools.end(), [&](const auto& pool) {
            return pool.m_name == enemy.m_projectile;
        })) << enemy.m_projectile;
    }
    fixture.Frames(120);
    EXPECT_TRUE(enemy.GetObject().IsActiveInHierarchy()) << "enemies have no lifetime";
}

// Each name serves twice: it is passed to Spawn to pick the template, and it ends the test's name,
// so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyTemplates,
                         testing::Values(KindCase{"Angel", Is<game::EnemyAngel>, true},
                                         KindCase{"Devil", Is<game::EnemyDevil>, true},
                                         KindCase{"Fireball", Is<game::EnemyFireball>, false},
                                         KindCase{"Pellik", Is<game::EnemyPellik>, true},
                                         KindCase{"Listener", Is<game::EnemyListener>, true},
                                         KindCase{"Octopus", Is<game::EnemyOctopus>, true},
                                         KindCase{"Tobbin", Is<game::EnemyTobbin>, false},
                                         KindCase{"Quillet", Is<game::EnemyQuillet>, true},
                                         KindCase{"Chaser", Is<Enemy>, false},
                                         KindCase{"Dragonmute", Is<Enemy>, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EnemyTemplates, EveryEnabledTableEntryHasATemplate) {
    EnemyFixture fixture;
    const auto* table = fixture.Combat().Game().Assets().Find<game::EnemyData>("EnemyData");
    ASSERT_NE(table, nullptr);
    int weighted = 0;
    for (const auto& entry : table->data) {
        // A disabled entry is allowed to have no template, so it must be skipped before the spawn.
        if (entry.m_disabled) {
            continue;
        }
        // Entries of weight zero are not counted here but still have to spawn.
        weighted += entry.m_weight > 0 ? 1 : 0;
        engine::SceneObject& spawned = fixture.Combat().Spawn("Enemy_" + entry.m_name, {0.0f, 0.0f});
        EXPECT_NE(spawned.GetComponent<Enemy>(), nullptr) << entry.m_name;
        EXPECT_LE(entry.m_spawnMin, entry.m_spawnMax) << entry.m_name;
    }
    // This also fails when the table is empty or wholly disabled, where the loop alone would check
    // nothing and pass.
    EXPECT_GT(weighted, 0) << "every burst draws from the weighted entries";
}

} // namespace
