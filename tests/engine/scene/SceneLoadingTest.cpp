/*
 * Checks how scenes are switched, loaded in the background and found by name, and what happens
 * when one cannot be loaded. A request is only noted when it is made; the world's frames do the
 * work, so the tests run frames and then look for objects by name. Background loads return a
 * shared operation that reports progress, completion and failure. The scenes are mostly JSON given
 * straight to the asset database, while the tests about names and listing use files in a temporary
 * folder.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::Json;

// The world keeps pointers to assets and events, and assets uses types, so they are declared
// before what depends on them and destroyed after it.
struct Fixture {
    engine::TypeRegistry types;
    engine::AssetDatabase assets{types, {}};
    engine::EventLog events;
    engine::World world{{&assets, nullptr, &events, 1}};

    Fixture() {
        assets.AddScene("First", Json::parse(R"({"objects": [{"name": "A"}, {"name": "Keeper"}]})"));
        assets.AddScene("Second", Json::parse(R"({"objects": [{"name": "B"}]})"));
        // Loads at once, without waiting for a frame, so that Keeper exists for the next line.
        // Each test thus starts with A, which a switch removes, and Keeper, which stays.
        engine::SceneManager::Of(world).LoadSceneNow("First");
        world.MarkPersistent(*world.Find("Keeper"));
    }
};

TEST(SceneLoading, SingleModeReplacesAllButPersistentObjectsAtTheNextFrame) {
    Fixture f;
    // The reference does not keep the object alive: it turns false once A is destroyed, which is
    // how the test sees the switch happen.
    engine::Ref<engine::SceneObject> a(f.world.Find("A"));
    ASSERT_TRUE(engine::SceneManager::Of(f.world).LoadScene("Second"));
    EXPECT_TRUE(a) << "the switch waits for the next frame";
    f.world.RunFrame(0.02f);
    EXPECT_FALSE(a);
    EXPECT_NE(f.world.Find("B"), nullptr);
    EXPECT_NE(f.world.Find("Keeper"), nullptr);
    EXPECT_EQ(engine::SceneManager::Of(f.world).ActiveSceneName(), "Second");
    EXPECT_EQ(f.events.Lines().back()["scene"], "Second");
}

// The two ways of loading report an unknown name differently. LoadScene returns false at once,
// while LoadSceneAsync still returns an operation, which is done and failed after a frame. A
// remains in both cases.
TEST(SceneLoading, AnUnknownSceneIsReportedAndNothingChanges) {
    Fixture f;
    engine::LogCapture capture;
    EXPECT_FALSE(engine::SceneManager::Of(f.world).LoadScene("Nowhere"));
    f.world.RunFrame(0.02f);
    EXPECT_NE(f.world.Find("A"), nullptr);
    EXPECT_TRUE(capture.ContainsError("Nowhere"));

    auto load = engine::SceneManager::Of(f.world).LoadSceneAsync("Nowhere");
    f.world.RunFrame(0.02f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_NE(f.world.Find("A"), nullptr);
}

TEST(SceneLoading, AStartSceneThatCannotLoadEndsTheProgramWithTheReason) {
    testing_support::TempDir dir;
    engine::Application application("1.0", engine::AppPaths{dir / "data", dir / "config"});
    engine::TypeRegistry types;
    engine::AssetDatabase assets{types, {}};
    assets.AddScene("Title", Json::parse(R"({"objects": [{"name": "T"}]})"));
    engine::World world{{&assets, &application, nullptr, 1}};
    // A failure to load one of these scenes ends the program, whereas other scenes only fail their
    // own load.
    engine::SceneManager::Of(world).SetStartChain({"StartUp", "Title"});
    // The preloader itself succeeds and returns one step; the exception is thrown when that step
    // runs, during the frame below. This covers errors found after the scene's data was read.
    engine::SceneManager::Of(world).AddPreloader([](const engine::SceneData&) {
        return std::vector<std::function<void()>>{
            [] { throw engine::DataError("title.png", "", "cannot be decoded"); }};
    });
    engine::LogCapture capture;

    EXPECT_FALSE(engine::SceneManager::Of(world).LoadScene("Elsewhere"));
    EXPECT_FALSE(application.Failure()) << "a scene off the start chain only fails its own load";

    const auto load = engine::SceneManager::Of(world).LoadSceneAsync("Title");
    world.RunFrame(0.02f);
    ASSERT_TRUE(load->Failed());
    // Has to be an ASSERT, because the lines below dereference the failure text.
    ASSERT_TRUE(application.Failure());
    EXPECT_TRUE(application.QuitRequested());
    EXPECT_NE(application.Failure()->find("\"Title\""), std::string::npos) << *application.Failure();
    EXPECT_NE(application.Failure()->find("cannot be decoded"), std::string::npos) << *application.Failure();
}

// Files do exist where ../stray and ./Arena would lead from the scenes folder, so these names are
// refused for their form and not because nothing is found. HasScene answers false, while Scene
// throws.
TEST(SceneLoading, AScenesNameIsNeverAPath) {
    testing_support::TempDir folder;
    folder.Write("scenes/Arena.json", R"({"objects": [{"name": "A"}]})");
    folder.Write("scenes/notes.txt", "not a scene");
    folder.Write("stray.json", R"({"objects": [{"name": "Stray"}]})");
    engine::TypeRegistry types;
    engine::AssetDatabase assets{types, {folder.Path()}};

    // The listing drops the .json ending and leaves out files of other kinds, so notes.txt is no
    // error.
    EXPECT_EQ(engine::AssetDatabase::SceneNames({folder.Path()}).value(), std::vector<std::string>{"Arena"});
    EXPECT_EQ(assets.Scene("Arena").name, "Arena");
    for (const char* path : {"../stray", "../scenes/Arena", "./Arena", "Arena.json", ""}) {
        EXPECT_FALSE(assets.HasScene(path)) << path;
        EXPECT_THROW(assets.Scene(path), engine::DataError) << path;
    }
}

TEST(SceneLoading, TheSceneListSaysWhatItCannotReadInsteadOfThrowingOrSkippingIt) {
    testing_support::TempDir folder;
    const auto assets = folder / "assets";
    // The assets folder has not been created yet at this point; that gives an empty list and not a
    // failure.
    const auto none = engine::AssetDatabase::SceneNames({assets});
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->empty()) << "a folder without scenes lists none";

    folder.Write("assets/scenes/Arena.json", R"({"objects": []})");
    folder.Write("elsewhere.json", R"({"objects": []})");
    // A folder with the name of a scene file. Arena beside it is readable, but one bad entry makes
    // the whole listing fail with that entry's name.
    std::filesystem::create_directories(assets / "scenes/Folder.json");
    const auto withFolder = engine::AssetDatabase::SceneNames({assets});
    ASSERT_FALSE(withFolder);
    EXPECT_NE(withFolder.error().find("Folder.json: cannot be read: a folder"), std::string::npos)
        << withFolder.error();

    // The folder has to go first, or its error could be reported in place of the link's. The
    // link's target is a readable scene file, so only its location outside the assets folder is at
    // fault.
    std::filesystem::remove(assets / "scenes/Folder.json");
    std::filesystem::create_symlink(folder / "elsewhere.json", assets / "scenes/Away.json");
    const auto linkedOut = engine::AssetDatabase::SceneNames({assets});
    ASSERT_FALSE(linkedOut);
    EXPECT_NE(linkedOut.error().find("Away.json: leads outside the asset folder"), std::string::npos)
        << linkedOut.error();
}

TEST(SceneLoading, BackgroundLoadReportsRealProgressThenSwitches) {
    Fixture f;
    // Each preload step is one slice of work; a slow step takes a frame of its own.
    int stepsDone = 0;
    engine::SceneManager::Of(f.world).AddPreloader([&](const engine::SceneData&) {
        std::vector<std::function<void()>> steps;
        for (int i = 0; i < 3; ++i) {
            steps.push_back([&] {
                ++stepsDone;
                // Long enough that a frame does not take on another step after it, so three steps
                // need at least three frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(9));
            });
        }
        return steps;
    });
    auto load = engine::SceneManager::Of(f.world).LoadSceneAsync("Second");
    std::vector<float> progress;
    // The limit of 20 frames ends the loop if the load never finishes; the ASSERT below then fails
    // instead of the test hanging.
    while (!load->IsDone() && progress.size() < 20) {
        f.world.RunFrame(0.02f);
        progress.push_back(load->Progress());
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(stepsDone, 3);
    EXPECT_GE(progress.size(), 3u) << "the work was spread over frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // After the first frame there are steps left, so progress must still be below 0.9, the value
    // at which loading is over and only the switch remains. It reaches 1 with the switch itself.
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(f.world.Find("B"), nullptr);
}

TEST(SceneLoading, HeldActivationWaitsAtNinetyPercent) {
    Fixture f;
    auto load = engine::SceneManager::Of(f.world).LoadSceneAsync("Second");
    // Set before the first frame runs, since the load could otherwise switch scenes before the
    // flag is seen. The five frames are more than this small scene needs, so it is the flag that
    // holds it at 0.9.
    load->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) {
        f.world.RunFrame(0.02f);
    }
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(f.world.Find("A"), nullptr);
    load->allowSceneActivation = true;
    f.world.RunFrame(0.02f);
    f.world.RunFrame(0.02f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(f.world.Find("B"), nullptr);
}

TEST(SceneLoading, ARoutineCanWaitForTheLoadsEnd) {
    Fixture f;
    class Waiter : public engine::Component {
    public:
        bool resumed = false;
        // Takes the shared pointer by value, so the coroutine holds its own share of the operation
        // while it is suspended.
        engine::Routine Wait(std::shared_ptr<engine::SceneLoadOperation> load) {
            co_await engine::WaitForSceneLoad(std::move(load));
            resumed = true;
        }
    };
    // The routine runs on Keeper because that object survives the switch. On A, the component
    // would be destroyed along with the old scene before it could resume.
    auto& waiter = f.world.Find("Keeper")->AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Wait(engine::SceneManager::Of(f.world).LoadSceneAsync("Second")));
    // Stops as soon as the routine has resumed, and after five frames at the latest.
    for (int i = 0; i < 5 && !waiter.resumed; ++i) {
        f.world.RunFrame(0.02f);
    }
    EXPECT_TRUE(waiter.resumed);
    EXPECT_NE(f.world.Find("B"), nullptr);
}

} // namespace
