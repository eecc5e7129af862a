/*
 * Tests the object pooler against two small templates built in memory. A spawn takes the earliest
 * created instance that is inactive in the hierarchy and makes a new one only if there is none; an
 * instance becomes idle by being disabled, by an inactive parent or when its lifetime runs out.
 * The fixture builds a running pooler, and the tests spawn through it, change instances directly
 * and compare pointers and pool sizes to tell reuse from creation.
 */
#include "game/core/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

using engine::Json;
using engine::SceneObject;
using game::ObjectPooler;
using game::PoolableObject;

// A pooler over two in-memory templates: "Spark" disables itself after 5 s, "Rock" never.
struct PoolFixture {
    // Declared first and so destroyed last; it owns the world and the assets that the members
    // below point into.
    testing_support::TestGame game;
    game::ObjectPoolData table;
    ObjectPooler* pooler = nullptr;

    PoolFixture() {
        auto& assets = game.Assets();
        // The order of the rows fixes the pool indexes used by the tests: "Spark" is m_pools[0]
        // and "Rock" is m_pools[1].
        table.data.push_back({"Spark", &assets.AddTemplate("Spark", Json::parse(R"({"components": [
            {"type": "PoolableObject", "m_autoDisable": true, "m_lifetime": 5}]})"))});
        table.data.push_back({"Rock", &assets.AddTemplate("Rock", Json::parse(R"({"components": [
            {"type": "PoolableObject"}]})"))});
        // Created inactive so that the pooler does not start before its table is set; activating
        // the object afterwards starts it with the data in place.
        auto& object = game.World().CreateObject("Pooler", nullptr, false);
        pooler = &object.AddComponent<ObjectPooler>();
        pooler->m_data = &table;
        object.SetActive(true);
    }
    // The fixed 30 degrees let a test see that the rotation reaches the instance.
    SceneObject* Spawn(const char* name, engine::Vec3 at = {}) {
        return pooler->SpawnObject(name, at, {0, 0, 30});
    }
};

TEST(ObjectPooler, BusyInstancesAreDistinctAndAnIdleOneIsReusedInPlace) {
    PoolFixture f;
    SceneObject* first = f.Spawn("Rock");
    SceneObject* second = f.Spawn("Rock");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(first->GetTransform().Rotation(), 30.0f);

    // Disabling is all it takes to give an instance back; there is no separate return call.
    first->SetActive(false);
    SceneObject* third = f.Spawn("Rock", {4, 2, 0});
    EXPECT_EQ(third, first) << "the idle instance comes back";
    EXPECT_TRUE(third->IsActiveInHierarchy());
    EXPECT_EQ(third->GetTransform().Position(), (engine::Vec3{4, 2, 0}));
    EXPECT_EQ(f.pooler->m_pools[1].m_pool.size(), 2u);
}

// Four instances are freed in the order 3, 1, 2 and come back as 1, 2, 3, so creation order
// decides and not the order of release. The size stays 4 because nothing new is made.
TEST(ObjectPooler, TheFirstIdleInstanceInCreationOrderIsTaken) {
    PoolFixture f;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(f.Spawn("Rock"));
    }
    made[3]->SetActive(false);
    made[1]->SetActive(false);
    made[2]->SetActive(false);
    EXPECT_EQ(f.Spawn("Rock"), made[1]);
    EXPECT_EQ(f.Spawn("Rock"), made[2]);
    EXPECT_EQ(f.Spawn("Rock"), made[3]);
    EXPECT_EQ(f.pooler->m_pools[1].m_pool.size(), 4u);
}

TEST(ObjectPooler, AnInstanceUnderAnInactiveParentIsIdle) {
    PoolFixture f;
    auto& holder = f.game.World().CreateObject("Holder");
    SceneObject* rock = f.pooler->SpawnObject("Rock", {}, {}, &holder.GetTransform());
    EXPECT_EQ(rock->GetTransform().Parent(), &holder.GetTransform());
    // The rock itself stays enabled; only its parent is switched off, so idleness must be judged
    // over the whole hierarchy.
    holder.SetActive(false);
    SceneObject* again = f.Spawn("Rock");
    EXPECT_EQ(again, rock);
    EXPECT_EQ(again->GetTransform().Parent(), nullptr) << "a spawn without parent moves it to the root";
    EXPECT_TRUE(again->IsActiveInHierarchy());
}

TEST(ObjectPooler, AutoDisableCountsFrameTimeFromTheLastSpawn) {
    PoolFixture f;
    constexpr float kQuarter = 0.25f; // exact in binary, so 20 frames make exactly 5 s
    SceneObject* spark = f.Spawn("Spark");
    // 16 frames of 0.25 s are 4 s. The 3 that follow make 4.75 s, and the next one reaches the
    // lifetime of 5 s.
    f.game.Frames(16, kQuarter);
    SceneObject* other = f.Spawn("Spark"); // another instance; the first keeps its own countdown
    EXPECT_NE(other, spark);
    f.game.Frames(3, kQuarter);
    EXPECT_TRUE(spark->IsActiveInHierarchy()) << "4.75 s";
    f.game.Frames(1, kQuarter);
    EXPECT_FALSE(spark->IsActiveInHierarchy()) << "idle in the first frame at which 5 s have passed";

    ASSERT_EQ(f.Spawn("Spark"), spark);
    f.game.Frames(16, kQuarter);
    // Comes 4 s into the second countdown. Another 19 frames bring the total to 8.75 s but the new
    // countdown only to 4.75 s, so the instance must still be active.
    spark->GetComponent<PoolableObject>()->OnSpawn(); // a new spawn of this instance restarts its countdown
    f.game.Frames(19, kQuarter);
    EXPECT_TRUE(spark->IsActiveInHierarchy());
    f.game.Frames(1, kQuarter);
    EXPECT_FALSE(spark->IsActiveInHierarchy());
}

TEST(ObjectPooler, ALifetimeEndsInTheFrameItIsDueAtSixtyFramesASecond) {
    PoolFixture f;
    SceneObject* spark = f.Spawn("Spark");
    spark->GetComponent<PoolableObject>()->m_lifetime = 1.0f;
    // Called again after the lifetime is shortened, so that the countdown starts over with 1 s in
    // place of the template's 5 s.
    spark->GetComponent<PoolableObject>()->OnSpawn();
    f.game.Frames(59); // 1/60 s frames, whose float sum falls a hair short of 1 s after 60
    EXPECT_TRUE(spark->IsActiveInHierarchy());
    f.game.Frames(1);
    EXPECT_FALSE(spark->IsActiveInHierarchy()) << "after 60 frames, not 61";
}

// An unknown name is no crash but a null result and one logged error, so callers must be ready for
// null.
TEST(ObjectPooler, UnknownNamesAreLoggedAndYieldNothing) {
    PoolFixture f;
    engine::LogCapture capture;
    EXPECT_EQ(f.Spawn("Nothing"), nullptr);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"No ObjectPoolData entry for Nothing"}));
    EXPECT_EQ(f.Spawn("rock"), nullptr) << "names are case-sensitive";
}

TEST(ObjectPooler, ClearPoolDestroysEveryInstanceAndTheNextSpawnMakesAFreshOne) {
    PoolFixture f;
    // Held by Ref and not by pointer, because the test looks at it after the object is destroyed
    // and a Ref then turns empty.
    engine::Ref<SceneObject> old(f.Spawn("Rock"));
    // Made idle, so that the clearing is shown to cover idle and busy instances alike.
    f.Spawn("Spark")->SetActive(false);
    f.pooler->ClearPool();
    EXPECT_TRUE(f.pooler->m_pools[0].m_pool.empty());
    EXPECT_TRUE(f.pooler->m_pools[1].m_pool.empty());
    // The pools are emptied at once, but the object is only marked; it is gone after the next
    // frame.
    EXPECT_TRUE(old->IsDestroyPending());
    f.game.Frames(1);
    EXPECT_FALSE(old);
    engine::Ref<SceneObject> fresh(f.Spawn("Rock"));
    EXPECT_TRUE(fresh);
    EXPECT_EQ(f.pooler->m_pools[1].m_pool.size(), 1u);
}

// The first pooler keeps its place as the world's pooler, and the newcomer marks its own object
// for destruction on activation.
TEST(ObjectPooler, ASecondPoolerRemovesItself) {
    PoolFixture f;
    auto& other = f.game.World().CreateObject("Other", nullptr, false);
    other.AddComponent<ObjectPooler>().m_data = &f.table;
    other.SetActive(true);
    EXPECT_TRUE(other.IsDestroyPending());
    EXPECT_EQ(ObjectPooler::Of(f.game.World()).m_pooler.Get(), f.pooler);
}

} // namespace
