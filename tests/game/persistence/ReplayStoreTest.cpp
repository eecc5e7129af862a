#include "game/persistence/ReplayStore.h"

#include "engine/core/TextFile.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using game::ReplayStore;
using testing_support::TempDir;

ReplayStore::Run RunOf(const char* scene, bool hard, int32_t score, bool won = false) {
    ReplayStore::Run run;
    run.m_scene = scene;
    run.m_hardMode = hard;
    run.m_score = score;
    run.m_won = won;
    return run;
}

// Records a run as the recorder does: begin (the file is made), then the result.
int32_t Record(ReplayStore& store, ReplayStore::Run run) {
    const int32_t score = run.m_score;
    const bool won = run.m_won;
    run.m_score = 0;
    run.m_won = false;
    const auto file = store.Begin(run);
    EXPECT_TRUE(file.has_value());
    if (file) {
        std::filesystem::create_directories(file->parent_path());
        std::ofstream(*file) << "{\"replay\":1}\n";
    }
    run.m_score = score;
    run.m_won = won;
    EXPECT_TRUE(store.Update(run));
    return run.m_number;
}

std::set<int32_t> Numbers(const ReplayStore& store) {
    std::set<int32_t> numbers;
    for (const auto& run : store.Runs()) {
        numbers.insert(run.m_number);
    }
    return numbers;
}

TEST(ReplayStore, KeepsTheLastRunsAndTheBestOfEachStageAndDifficulty) {
    TempDir folder;
    ReplayStore store(folder.Path());
    store.Load();
    // The best runs come early and are then buried under 30 worse ones.
    const int32_t bestNormal = Record(store, RunOf("Dream_0", false, 40));
    const int32_t bestHard = Record(store, RunOf("Dream_0", true, 12, true));
    const int32_t tiedLater = Record(store, RunOf("Dream_0", true, 12, false));
    for (int i = 0; i < 30; ++i) {
        Record(store, RunOf(i % 2 == 0 ? "Dream_0" : "Dream_1", i % 3 == 0, i % 10));
    }
    std::set<int32_t> expected{bestNormal, bestHard};
    for (int32_t number = 33 - 19; number <= 33; ++number) {
        expected.insert(number);
    }
    // Dream_1's best (score 9 at an odd i) may be among the last ones already; it is kept either way.
    for (const auto& run : store.Runs()) {
        if (run.m_scene == "Dream_1" && store.IsBest(run)) {
            expected.insert(run.m_number);
        }
    }
    EXPECT_EQ(Numbers(store), expected);
    EXPECT_LE(store.Runs().size(), ReplayStore::kLastRuns + 4);
    EXPECT_FALSE(std::filesystem::exists(store.FileOf(tiedLater))) << "a tie goes to the older run";
    for (int32_t number = 1; number <= 33; ++number) {
        EXPECT_EQ(std::filesystem::exists(store.FileOf(number)), expected.contains(number)) << number;
    }
    EXPECT_TRUE(store.IsBest(*store.Find(bestNormal)));
    EXPECT_TRUE(store.IsBest(*store.Find(bestHard)));

    // What was written is what a later start reads.
    ReplayStore again(folder.Path());
    again.Load();
    EXPECT_EQ(Numbers(again), expected);
}

TEST(ReplayStore, RemovesOnlyFilesItNamedItselfAndNeverWritesOverOne) {
    TempDir folder;
    folder.Write("replays/notes.txt", "mine");
    // A recording the list does not know (the list was lost), and a link where a run's file would go.
    folder.Write("replays/run-1.replay", "left by a lost list");
    std::filesystem::create_symlink(folder / "replays/notes.txt", folder / "replays/run-2.replay");
    ReplayStore store(folder.Path());
    store.Load();
    for (int i = 0; i < 25; ++i) {
        Record(store, RunOf("Dream_0", false, 1));
    }
    EXPECT_EQ(engine::ReadTextFile(folder / "replays/notes.txt"), "mine");
    EXPECT_EQ(engine::ReadTextFile(folder / "replays/run-1.replay"), "left by a lost list");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "replays/run-2.replay"));
    EXPECT_EQ(store.Find(1), nullptr);
    EXPECT_EQ(store.Find(2), nullptr);
    // The first run took the first free number (3) and, as the best of equals, stays with the last 20.
    ASSERT_EQ(store.Runs().size(), ReplayStore::kLastRuns + 1);
    EXPECT_EQ(store.Runs().front().m_number, 3);
    EXPECT_EQ(store.Runs()[1].m_number, 8);
}

TEST(ReplayStore, ABrokenListIsSetAsideAndNumbersGoOnAfterTheFilesThere) {
    TempDir folder;
    folder.Write("replays/replays.json", "{\"next\": ");
    folder.Write("replays/run-1.replay", "an old run");
    ReplayStore store(folder.Path());
    store.Load();
    EXPECT_TRUE(store.Runs().empty());
    const int32_t number = Record(store, RunOf("Dream_2", false, 3));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(engine::ReadTextFile(folder / "replays/run-1.replay"), "an old run");
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "replays")) {
        keptAside = keptAside || entry.path().filename().string().starts_with("replays.json.corrupt-");
    }
    EXPECT_TRUE(keptAside);
}

TEST(ReplayStore, AnUnreadableListRecordsNothing) {
    TempDir folder;
    std::filesystem::create_directories(folder / "replays/replays.json");
    ReplayStore store(folder.Path());
    store.Load();
    ReplayStore::Run run = RunOf("Dream_0", false, 0);
    EXPECT_EQ(store.Begin(run), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "replays/replays.json"));
}

// The viewer plays a stored run up to its result: the store tells its length for its own files only.
TEST(ReplayStore, TellsTheLengthOfItsOwnFinishedRunsOnly) {
    TempDir folder;
    ReplayStore store(folder.Path());
    store.Load();
    ReplayStore::Run run = RunOf("Dream_0", false, 4);
    const auto file = store.Begin(run);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(store.RunFramesOf(*file), std::nullopt) << "no result yet";
    run.m_frames = 1488.0;
    ASSERT_TRUE(store.Update(run));
    EXPECT_EQ(store.RunFramesOf(*file), 1488u);
    EXPECT_EQ(store.RunFramesOf(folder / "replays/../replays" / file->filename()), 1488u);
    EXPECT_EQ(store.RunFramesOf(folder / "elsewhere" / file->filename()), std::nullopt);
}

} // namespace
