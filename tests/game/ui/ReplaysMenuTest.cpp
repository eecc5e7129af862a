/*
 * Checks the replays page of the title scene against runs written into the player's store on disk,
 * and the on-screen message for a replay that is refused. Tests add their runs first and open the
 * page afterwards, then compare the rows it lists. Choosing a row leaves a request in the world's
 * ReplayRequests, the same object through which a refusal is announced.
 */
#include "game/ui/ReplaysMenu.h"

#include "engine/platform/Application.h"
#include "game/persistence/ReplayRequests.h"
#include "game/persistence/ReplayStore.h"
#include "tests/support/TitleScene.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using game::ReplayStore;

class ReplaysPage : public ::testing::Test {
protected:
    // Adds a finished run to the player's store, as the recorder leaves it.
    int32_t Add(const char* stage, bool hard, int32_t score, bool won, double seconds) {
        // A store object of its own over the same folder, loaded first so that the new run joins
        // those already added. Begin comes before the run's number is used for the file name.
        ReplayStore store(title.Game().Game().App().PersistentDataPath());
        store.Load();
        ReplayStore::Run run;
        run.m_scene = "Dream_0";
        run.m_stageName = stage;
        run.m_hardMode = hard;
        // Every run carries the same date, so the newest-first order cannot be told from it.
        run.m_date = "2027-01-02 20:15";
        store.Begin(run);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Update is called.
        std::ofstream(store.FileOf(run.m_number)) << "{}\n";
        run.m_score = score;
        run.m_won = won;
        run.m_seconds = seconds;
        store.Update(run);
        return run.m_number;
    }
    void Open() {
        title.Click("TitleMenu/Buttons/Replays");
        ASSERT_TRUE(title.Find("ReplaysMenu").IsActiveSelf());
    }
    game::ReplaysMenu& Page() { return title.Get<game::ReplaysMenu>("ReplaysMenu"); }
    std::string Message() { return title.Get<engine::Text>("ReplaysMenu/Panel/Message").m_text; }

    testing_support::TitleScene title;
};

TEST_F(ReplaysPage, ListsTheRunsNewestFirstWithTheBestMarked) {
    Add("Dream Garden", false, 12, false, 65.4);
    const int32_t latest = Add("Dream Garden", true, 30, true, 312.0);
    Open();
    // Times show as minutes and seconds without the fraction: 312.0 is 5 * 60 + 12 and reads 5:12,
    // while 65.4 reads 1:05.
    const std::vector<std::string> rows = Page().RowTexts();
    ASSERT_EQ(rows.size(), 2u);
    // Each run is the best of its difficulty; the stage shows by its display name.
    EXPECT_EQ(rows[0], "BEST  Dream Garden  HARD  30  WIN  2027-01-02 20:15  5:12");
    EXPECT_EQ(rows[1], "BEST  Dream Garden  NORMAL  12  LOST  2027-01-02 20:15  1:05");
    EXPECT_EQ(title.SelectedName(), "Button") << "the page opens on the newest run";

    title.Press(SDL_SCANCODE_RETURN);
    const auto& requests = game::ReplayRequests::Of(title.World());
    ASSERT_TRUE(requests.m_watch.has_value());
    EXPECT_EQ(requests.m_watch->filename(), "run-" + std::to_string(latest) + ".replay");
}

TEST_F(ReplaysPage, MarksOnlyTheBestOfAStageAndDifficulty) {
    Add("Dream Garden", false, 20, false, 10);
    Add("Dream Garden", false, 5, false, 10);
    Open();
    // The run with 5 points was added last and is listed first, so the mark belongs on the second
    // row, the one with 20.
    const std::vector<std::string> rows = Page().RowTexts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].starts_with("BEST"));
    EXPECT_TRUE(rows[1].starts_with("BEST"));
}

TEST_F(ReplaysPage, SaysWhenThereIsNothingYet) {
    Open();
    EXPECT_TRUE(Page().RowTexts().empty());
    EXPECT_EQ(Message(), "No runs recorded yet. Play a stage!");
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
}

// A replay that cannot be played is said on screen wherever the player is, for a few seconds.
TEST_F(ReplaysPage, ARefusedReplayIsSaidOnScreen) {
    engine::SceneObject* notice = title.World().Find("ScreenshotNotice");
    ASSERT_NE(notice, nullptr);
    engine::SceneObject* message = notice->FindChild("Message");
    ASSERT_NE(message, nullptr);
    game::ReplayRequests::Of(title.World()).m_refusal =
        "This replay cannot be played: it was recorded by version 9";
    title.Game().Frames(1);
    EXPECT_TRUE(message->IsActiveSelf());
    EXPECT_EQ(message->GetComponent<engine::Text>()->m_text,
              "This replay cannot be played: it was recorded by version 9");
    // 362 frames: six seconds at 60 frames a second, and two frames to spare.
    title.Game().Frames(6 * 60 + 2);
    EXPECT_FALSE(message->IsActiveSelf());
}

} // namespace
