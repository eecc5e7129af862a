/*
 * Drives the title scene's stage page with key, pad and touch input and checks what it shows, what
 * it writes to the session and which scene a start loads. The fixture hands a prepared save to the
 * title scene and opens the page, so every test begins on the first stage with the picture
 * selected. Results are read back from the live menu, its labels and the session config.
 */
#include "game/ui/PlayMenu.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>

namespace {

using StageRecord = game::SaveData::Save::StageRecord;
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// A save whose records lie in another order than the table, with one of a stage that no longer exists.
game::SaveData::Save Progress(std::vector<int32_t> unlockedStages) {
    game::SaveData::Save save;
    save.m_saveVersion = DREAMARENA_VERSION;
    save.m_unlockedStages = std::move(unlockedStages);
    save.m_stageRecords = {StageRecord("Old Stage"), StageRecord("Sky Palace"), StageRecord("Dream Garden")};
    // The scores differ by record and, for the two current stages, by difficulty, so a displayed
    // number tells which field it was read from: 5 can only be Dream Garden's normal score, 7 only
    // Sky Palace's hard one. A lookup by position instead of by name would show 99 for the first
    // stage.
    save.m_stageRecords[0].m_hiScore = save.m_stageRecords[0].m_hiScoreHard = 99;
    save.m_stageRecords[1].m_hiScore = 3;
    save.m_stageRecords[1].m_hiScoreHard = 7;
    save.m_stageRecords[2].m_hiScore = 5;
    save.m_stageRecords[2].m_hiScoreHard = 8;
    return save;
}

class StageMenu : public ::testing::Test {
protected:
    // The title scene takes the save in its constructor, so the unlocked list has to be settled
    // here. By default only stage 0 is open, which leaves stages 1 and 2 locked.
    explicit StageMenu(std::vector<int32_t> unlocked = {0}) : title(Progress(std::move(unlocked))) {
        title.Press(SDL_SCANCODE_RETURN); // the title's Play
    }

    game::PlayMenu& Menu() { return title.Get<game::PlayMenu>("PlayMenu"); }
    const std::string& Shown(const char* part) {
        return title.Get<engine::Text>(std::string("PlayMenu/Panel/") + part).m_text;
    }
    game::GameManager::SessionConfig& Session() {
        return game::GameManager::Of(title.Game().World()).m_game->m_sessionConfig;
    }

    testing_support::TitleScene title;
};

TEST_F(StageMenu, PagesAroundTheTableByKeysPadAndTouchAndShowsLockedStagesLocked) {
    ASSERT_TRUE(title.Find("PlayMenu").IsActiveSelf());
    EXPECT_EQ(title.SelectedName(), "Stage");
    const engine::Image& thumb = *Menu().m_thumb;
    EXPECT_EQ(Shown("Name"), "Dream Garden");
    EXPECT_EQ(thumb.m_sprite, title.Game().Game().Assets().Find<engine::Sprite>("Thumb_Stage_0"));
    EXPECT_EQ(thumb.m_color, engine::Color::White());
    EXPECT_TRUE(title.Find("PlayMenu/Panel/Play").IsActiveSelf());
    EXPECT_FALSE(title.Find("PlayMenu/Panel/Stage/Locked").IsActiveSelf());
    EXPECT_EQ(Shown("UnlockHint"), "");

    title.Press(SDL_SCANCODE_LEFT); // wraps to the last stage
    EXPECT_EQ(Menu().m_index, 2);
    EXPECT_EQ(Shown("Name"), "Sky Palace");
    EXPECT_EQ(Shown("HighScore"), "HighScore: 3");
    EXPECT_EQ(thumb.m_sprite, title.Game().Game().Assets().Find<engine::Sprite>("Thumb_Stage_2"));
    EXPECT_EQ(thumb.m_color, kBlack);
    EXPECT_FALSE(title.Find("PlayMenu/Panel/Play").IsActiveSelf());
    EXPECT_TRUE(title.Find("PlayMenu/Panel/Stage/Locked").IsActiveSelf());
    EXPECT_EQ(Shown("UnlockHint"), "Win Night Market") << "the stage before it";
    EXPECT_EQ(Session().m_stageName, "Sky Palace") << "also a locked stage becomes the session's";

    // From index 2 the next stage is 0 again. The tap also moves the selection to the arrow, which
    // is why the following LEFT moves the focus instead of paging; paging by key works from the
    // picture.
    title.Tap("PlayMenu/Panel/Next"); // wraps to the first
    EXPECT_EQ(Menu().m_index, 0);
    EXPECT_EQ(title.SelectedName(), "Next");
    title.Press(SDL_SCANCODE_LEFT); // from the arrow back to the picture, without paging
    EXPECT_EQ(title.SelectedName(), "Stage");
    EXPECT_EQ(Menu().m_index, 0);
    title.Input().GamepadAdded(testing_support::TitleScene::kPad);
    title.Game().Frames(1);
    title.PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Menu().m_index, 1);
    EXPECT_EQ(Shown("Name"), "Night Market");
}

TEST_F(StageMenu, TheHiScoreIsTheRecordOfTheStagesNameForTheDifficulty) {
    EXPECT_EQ(Shown("HighScore"), "HighScore: 5") << "Dream Garden's record, not the first in the file";
    EXPECT_EQ(Shown("Difficulty/Label"), "NormalMode");
    title.Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(title.SelectedName(), "Difficulty");
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Session().m_hardMode);
    EXPECT_EQ(Shown("Difficulty/Label"), "HardMode");
    EXPECT_EQ(Shown("HighScore"), "HighScore: 8");
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Session().m_hardMode);
    EXPECT_EQ(Shown("Difficulty/Label"), "NormalMode");
}

TEST_F(StageMenu, PagingOntoALockedStageHandsTheFocusBackFromTheHiddenStartButton) {
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(title.SelectedName(), "Play");
    // Called directly, because going through the arrow would first take the focus off Play. Stage
    // 1 is locked, so the button is hidden while it still holds the focus.
    Menu().NextStage();
    EXPECT_EQ(title.SelectedName(), "Stage");
    // Both ways to start are tried, RETURN on the picture and the direct call, and the 90 frames
    // leave time for a scene change to show.
    title.Press(SDL_SCANCODE_RETURN);
    Menu().StartGame();
    title.Game().Frames(90);
    EXPECT_EQ(engine::SceneManager::Of(title.World()).ActiveSceneName(), "Title")
        << "a locked stage never starts";
}

// Opens stages 0 and 2 but not 1. The list holds stage indices, so it may have gaps.
class StageMenuWithTheLastStageOpen : public StageMenu {
protected:
    StageMenuWithTheLastStageOpen() : StageMenu({0, 2}) {}
};

TEST_F(StageMenuWithTheLastStageOpen, StartsTheShownStageInTheChosenDifficulty) {
    title.Press(SDL_SCANCODE_LEFT);   // Sky Palace
    title.Press(SDL_SCANCODE_DOWN);   // the difficulty button
    title.Press(SDL_SCANCODE_RETURN); // hard
    title.Press(SDL_SCANCODE_UP);     // the picture
    title.Press(SDL_SCANCODE_RETURN); // start
    ASSERT_TRUE(title.WaitForScene("Dream_2"));
    title.Game().Frames(1);
    const game::GameSceneManager* stage = game::StageController(title.Game().World());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_hiScore, 7) << "the hard hi-score of the stage's own record";
    const engine::Json* loaded = nullptr;
    // There is no break, so the pointer ends on the last scene_loaded line, and lines of earlier
    // loads do not matter.
    for (const engine::Json& line : title.Game().Game().Events().Lines()) {
        if (line["event"] == "scene_loaded") {
            loaded = &line;
        }
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ((*loaded)["scene"], "Dream_2");
    EXPECT_EQ((*loaded)["stage"], 2);
    EXPECT_EQ((*loaded)["hard"], true);
}

} // namespace
