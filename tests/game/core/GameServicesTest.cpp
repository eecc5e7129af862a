/*
 * Checks that services belong to a world and not to the process. One test runs two complete games
 * side by side, changes manager, pool, camera and settings in the first and looks for effects in
 * the second. The others call services in nearly empty worlds and count the logged errors: a
 * missing service is reported once for each world, and a missing stage only by the call that
 * expects one.
 */
#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Presentation.h"
#include "game/audio/AudioServices.h"
#include "game/camera/ZoomCamera2D.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/persistence/GameSettings.h"
#include "tests/support/TestGame.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using game::GameManager;
using game::GameSettings;
using game::ObjectPooler;
using game::ZoomCamera2D;
using testing_support::TestGame;

// A whole game in the first stage, as the player reaches it.
std::unique_ptr<TestGame> GameInStage() {
    auto game = std::make_unique<TestGame>();
    // Added before the first scene is loaded, so the scenes start in a world that already has its
    // presentation.
    engine::PresentationSystems::AddTo(game->World(), 1920, 1080, std::nullopt);
    // StartUp is loaded before the stage, the order in which a player gets there.
    engine::SceneManager::Of(game->World()).LoadSceneNow("StartUp");
    engine::SceneManager::Of(game->World()).LoadSceneNow("Dream_0");
    game->Frames(2);
    return game;
}

// Counts the instances a pool has made, busy ones included, which makes a spawn visible as growth.
// An unknown name gives 0, the same as an empty pool.
size_t PoolSize(engine::World& world, std::string_view name) {
    for (const auto& pool : ObjectPooler::Of(world).m_pooler->m_pools) {
        if (pool.m_name == name) {
            return pool.m_pool.size();
        }
    }
    return 0;
}

// Each block checks that the service exists in both worlds before it changes the first, since a
// missing service in the second would make the comparison meaningless.
TEST(WorldServices, TwoWorldsSideBySideHaveTheirOwnManagerPoolCameraAndSettings) {
    const auto first = GameInStage();
    const auto second = GameInStage();
    engine::World& one = first->World();
    engine::World& other = second->World();

    GameManager* manager = GameManager::Of(one).m_game.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(GameManager::Of(other).m_game.Get(), nullptr) << "the second world's manager is no duplicate";
    EXPECT_NE(GameManager::Of(other).m_game.Get(), manager);
    manager->m_sessionConfig.m_hardMode = true;
    EXPECT_FALSE(GameManager::Of(other).m_game->m_sessionConfig.m_hardMode);

    ASSERT_NE(ObjectPooler::Of(one).m_pooler.Get(), nullptr);
    ASSERT_NE(ObjectPooler::Of(other).m_pooler.Get(), nullptr);
    // Taken before the spawns because the stage itself may already have filled this pool.
    const size_t before = PoolSize(other, "Projectile_Enemy");
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(game::SpawnPooled(one, "Projectile_Enemy", {0.0f, 0.0f}), nullptr);
    }
    EXPECT_EQ(PoolSize(other, "Projectile_Enemy"), before) << "the other world's pool made nothing";

    ZoomCamera2D* camera = ZoomCamera2D::Of(one).Instance.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(ZoomCamera2D::Of(other).Instance.Get(), nullptr);
    one.Destroy(camera->GetObject());
    // Destroying takes effect with the frame, so one frame must pass before the first world's
    // reference is expected to be empty. The second game does not advance.
    first->Frames(1);
    EXPECT_FALSE(ZoomCamera2D::Of(one).Instance);
    EXPECT_TRUE(ZoomCamera2D::Of(other).Instance) << "the other world's camera stays registered";

    GameSettings::Of(one).m_sfxVolume = 0.25f;
    EXPECT_EQ(GameSettings::Of(other).m_sfxVolume, 1.0f) << "the loaded default";
    game::PlaySFX(one, "General_Hit");
    game::PlaySFX(other, "General_Hit");
    ASSERT_FALSE(first->Audio().History().empty());
    ASSERT_FALSE(second->Audio().History().empty());
    // Both worlds play the same sound, so its own loudness cancels out and only the settings
    // differ: 0.25 in the first against 1.0 in the second, hence a quarter of the volume.
    EXPECT_FLOAT_EQ(first->Audio().History().back().volume, 0.25f * second->Audio().History().back().volume);
}

// Runs each call in a world without any objects. The message must name both the missing service
// and what was asked of it.
TEST(WorldServices, ACallWithoutItsServiceSaysSoOncePerWorld) {
    struct Case {
        const char* call;
        std::function<void(engine::World&)> make;
        const char* missing;
        const char* request;
    };
    const Case cases[] = {
        {"PlaySFX", [](engine::World& world) { game::PlaySFX(world, "Box"); }, "No sound player",
         "sound \"Box\""},
        {"PlayBGM", [](engine::World& world) { game::PlayBGM(world, "Title"); }, "No music player",
         "music \"Title\""},
        {"StopBGM", [](engine::World& world) { game::StopBGM(world); }, "No music player",
         "stopping the music"},
        {"SpawnPooled", [](engine::World& world) { game::SpawnPooled(world, "Box", {}); }, "No pool",
         "spawn \"Box\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Created anew for each case, so the counts below start at zero.
        engine::LogCapture log;
        engine::World world;
        c.make(world);
        // The repeated call must add nothing; the count after both is still 1.
        c.make(world);
        ASSERT_EQ(log.Errors().size(), 1u) << "once, not on every call";
        EXPECT_NE(log.Errors()[0].find(c.missing), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.request), std::string::npos) << log.Errors()[0];
        // A second world raises the count from 1 to 2, which shows that the memory of having
        // complained is kept by world and not globally.
        engine::World another;
        c.make(another);
        EXPECT_EQ(log.Errors().size(), 2u) << "another world says so too";
    }
}

// A manager without a stage: what asks for the stage's run hears none, and the log says so once.
TEST(WorldServices, AMissingStageIsSaidOnceAndOnlyWhereOneIsExpected) {
    engine::World world;
    world.CreateObject("GameManager").AddComponent<GameManager>();
    ASSERT_NE(GameManager::Of(world).m_game.Get(), nullptr);
    // Starts after the manager is set up, so only messages from the lookups below are counted.
    engine::LogCapture log;
    EXPECT_EQ(game::LoadedStage(world), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << "outside a stage (the menus) no stage is normal";
    // Asked twice on purpose: both calls return null, but only the first may log.
    EXPECT_EQ(game::GameScene(world), nullptr);
    EXPECT_EQ(game::GameScene(world), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.ContainsError("No stage controller"));
}

} // namespace
