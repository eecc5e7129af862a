/*
 * Checks what a finished run leaves on the screen and in the save, after a death or a win, and
 * then the boss health bar and the new-weapon label. The result-screen tests prepare the fixture's
 * save, run a frame so that the round starts, set a score and step frames until the result screen
 * is up. They then compare places that have to agree: the scene, the save in memory and the save
 * file read back from disk. Time is counted in frames at 60 a second, so 70 frames cover the
 * one-second wait before the game-over screen.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/round/GameOverMenu.h"
#include "game/round/GameSceneManager.h"
#include "game/round/GameWinMenu.h"
#include "game/round/StageHud.h"
#include "game/ui/HealthBar.h"
#include "game/ui/NewWeaponLabel.h"
#include "tests/support/RoundFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

using testing_support::RoundFixture;
using Condition = game::WeaponData::WeaponUnlockCondition;

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A weapon table for the unlock rules: the starting weapon, then the given entries.
game::WeaponData Weapons(std::vector<game::WeaponData::WeaponDataEntry> entries) {
    game::WeaponData table;
    // The starting weapon takes index 0 and has no condition to meet. The given entries follow in
    // the caller's order, which matters when several of them qualify in the same run.
    table.data.push_back(
        {"Weapon_Pistol", nullptr, nullptr, Condition::None, 0, engine::TextKey("weapon.pistol")});
    table.data.insert(table.data.end(), entries.begin(), entries.end());
    return table;
}

// The save as the file on disk has it now.
game::SaveData::Save SavedFile(RoundFixture& fixture) {
    // A missing file is recorded as a failure but does not stop the helper. Text that can't be
    // parsed ends up as a default save too, so the caller goes on to compare against defaults
    // instead of reading an optional without a value.
    const auto text = engine::ReadTextFile(fixture.Manager().m_saveData->SavePath());
    EXPECT_TRUE(text.has_value());
    return game::SaveData::Save::FromJsonText(text.value_or("")).value_or(game::SaveData::Save{});
}

// A game over with this score: the player dies, and the game-over screen opens a second later.
void ShowGameOver(RoundFixture& fixture, int32_t score) {
    // The score has to be in place before the kill, because the hi-score is settled at the moment
    // of death and not when the screen opens.
    fixture.Scene().m_score = score;
    fixture.KillPlayer();
    fixture.Frames(70);
    // A failed ASSERT returns from this helper only. The calling test carries on, so its own
    // checks may fail as well.
    ASSERT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
}

// The retry button after a game over.
void Retry(RoundFixture& fixture) {
    // NewRound starts a fresh run only after a game over. During a run or after a win it merely
    // unpauses, and the caller would keep playing the old run.
    ASSERT_TRUE(fixture.Scene().m_gameOver);
    fixture.Scene().NewRound();
}

// Each case runs against a stored hi-score of 5. A score of 5 only ties it and is no record, while
// 6 beats it.
struct RecordCase {
    bool hardMode;
    int32_t score;
    bool record;
};

class GameOverRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(GameOverRecord, OnlyABetterScoreIsARecordAndItGoesInTheDifficultysSlot) {
    const RecordCase& run = GetParam();
    RoundFixture fixture({.hardMode = run.hardMode});
    // The other difficulty's slot stays at 0, so a score written to the wrong slot shows up in the
    // last check. The 5 is stored before the first frame because the scene has picked the record
    // up by the end of that frame.
    auto& stored = fixture.Save().m_stageRecords.at(0);
    (run.hardMode ? stored.m_hiScoreHard : stored.m_hiScore) = 5;
    fixture.Frames(1);
    ASSERT_EQ(fixture.Scene().m_hiScore, 5);
    ShowGameOver(fixture, run.score);

    game::GameOverMenu& screen = fixture.GameOverScreen();
    EXPECT_EQ(screen.m_titleLabel->m_color,
              run.hardMode ? screen.m_titleHardModeColor : screen.m_titleNormalModeColor);
    // With 5 stored, a score of 6 reads "6!" in red and the best becomes 6. A score of 5 reads "5"
    // in white and the best stays 5. The mark belongs to the score alone, so the hi-score text is
    // compared without it.
    EXPECT_EQ(screen.m_scoreDisplay->m_text, std::to_string(run.score) + (run.record ? "!" : ""));
    EXPECT_EQ(screen.m_scoreDisplay->m_color, run.record ? kRed : engine::Color::White());
    const int32_t best = run.record ? run.score : 5;
    EXPECT_EQ(screen.m_hiScoreDisplay->m_text, std::to_string(best));
    EXPECT_EQ(fixture.Scene().m_hiScore, best);
    const game::SaveData::Save saved = SavedFile(fixture);
    const auto& record = saved.m_stageRecords.at(0);
    EXPECT_EQ(run.hardMode ? record.m_hiScoreHard : record.m_hiScore, best);
    EXPECT_EQ(run.hardMode ? record.m_hiScore : record.m_hiScoreHard, 0)
        << "the other difficulty is untouched";
}

INSTANTIATE_TEST_SUITE_P(Runs, GameOverRecord,
                         testing::Values(RecordCase{false, 5, false}, RecordCase{false, 6, true},
                                         RecordCase{true, 5, false}, RecordCase{true, 6, true}),
                         [](const auto& tested) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they have to be unique. The cases become NormalScore5,
                             // NormalScore6, HardScore5 and HardScore6.
                             return fmt::format("{}Score{}", tested.param.hardMode ? "Hard" : "Normal",
                                                tested.param.score);
                         });

TEST(GameOverScreen, TheRunRaisesAndStoresItsHiScoreAtTheGameOverBeforeTheScreenOpens) {
    RoundFixture fixture;
    fixture.Save().m_stageRecords.at(0).m_hiScore = 5;
    fixture.Frames(1);
    fixture.Scene().m_score = 6;
    fixture.KillPlayer();
    // No frame has run since the kill, so the raised hi-score in the scene and in the save comes
    // from the death itself.
    EXPECT_FALSE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    EXPECT_EQ(fixture.Scene().m_hiScore, 6);
    EXPECT_EQ(fixture.Save().m_stageRecords.at(0).m_hiScore, 6);
    fixture.Frames(70);
    EXPECT_EQ(fixture.GameOverScreen().m_hiScoreDisplay->m_text, "6");
    // By now the stored hi-score is already 6. Comparing it with the score on opening would find 6
    // against 6 and lose the mark, so the record has to be remembered from the moment of death.
    EXPECT_EQ(fixture.GameOverScreen().m_scoreDisplay->m_text, "6!");
}

TEST(GameOverScreen, FindsTheStagesRecordByNameAndLeavesRecordsOfUnknownStagesAlone) {
    // A save from before the first stage was renamed: its old record still comes first.
    RoundFixture fixture({.hardMode = true});
    game::SaveData::Save::StageRecord old("Old Garden");
    // With 99 in both slots, a lookup by position would show 99 as the hi-score and would not
    // count 6 as a record.
    old.m_hiScore = old.m_hiScoreHard = 99;
    auto& records = fixture.Save().m_stageRecords;
    records.insert(records.begin(), old);
    fixture.Frames(1);
    EXPECT_EQ(fixture.Scene().m_hiScore, 0) << "the HUD shows the stage's own record";
    ShowGameOver(fixture, 6);
    const game::SaveData::Save saved = SavedFile(fixture);
    ASSERT_NE(saved.FindStageRecord("Dream Garden"), nullptr);
    EXPECT_EQ(saved.FindStageRecord("Dream Garden")->m_hiScoreHard, 6);
    EXPECT_EQ(saved.m_stageRecords.front(), old) << "the unknown stage's record is kept as it was";
}

TEST(GameOverScreen, AddsTheRunsBoxesAndUnlocksAWeaponEarnedByTheNewTotal) {
    RoundFixture fixture;
    const game::WeaponData weapons =
        Weapons({{"Weapon_Auto", nullptr, nullptr, Condition::Boxes, 100, engine::TextKey("weapon.auto")}});
    // 95 boxes are short of the 100 needed, and this run's 7 bring the total to 102. The weapon is
    // earned only if the boxes are added before the conditions are checked.
    fixture.Save().m_boxesCollected = 95;
    fixture.Frames(1);
    fixture.Manager().m_weaponData = &weapons;
    ShowGameOver(fixture, 7);
    EXPECT_EQ(fixture.Save().m_boxesCollected, 102);
    EXPECT_TRUE(fixture.Save().IsWeaponUnlocked("Weapon_Auto"));
    EXPECT_TRUE(fixture.GameOverScreen().m_NewWeaponDisplay->IsActiveSelf());
    EXPECT_EQ(fixture.GameOverScreen().m_unlockedWeaponLabel->m_text, "Auto")
        << "shown by its display name, as the HUD and the weapons menu show it";
    EXPECT_EQ(SavedFile(fixture), fixture.Save()) << "the bookkeeping is written";
}

TEST(GameOverScreen, TheBoxTotalStopsAtTheLargestNumberInsteadOfWrapping) {
    RoundFixture fixture;
    // Only 2 below the limit, so adding 7 would overflow by 5. The sum has to be capped before it
    // is stored, as overflowing a signed integer is undefined in C++.
    fixture.Save().m_boxesCollected = std::numeric_limits<int32_t>::max() - 2;
    fixture.Frames(1);
    ShowGameOver(fixture, 7);
    EXPECT_EQ(fixture.Save().m_boxesCollected, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SavedFile(fixture).m_boxesCollected, std::numeric_limits<int32_t>::max());
}

TEST(GameOverScreen, AtMostOneWeaponPerRunTheNextQualifyingOneInALaterRun) {
    RoundFixture fixture;
    // The disabled entry comes first and asks for 0, so any run would earn it if its condition
    // were treated as a threshold. Spread needs a score of 3, Bone a total of 2 boxes and Mine a
    // score of 50.
    const game::WeaponData weapons = Weapons({{"Weapon_Disabled", nullptr, nullptr, Condition::Disabled, 0},
                                              {"Weapon_Spread", nullptr, nullptr, Condition::Score, 3},
                                              {"Weapon_Bone", nullptr, nullptr, Condition::Boxes, 2},
                                              {"Weapon_Mine", nullptr, nullptr, Condition::Score, 50}});
    fixture.Frames(1);
    fixture.Manager().m_weaponData = &weapons;
    // A score of 4 meets both Spread (3) and Bone (2 boxes). The one listed earlier is unlocked.
    ShowGameOver(fixture, 4);
    EXPECT_TRUE(fixture.Save().IsWeaponUnlocked("Weapon_Spread"));
    EXPECT_FALSE(fixture.Save().IsWeaponUnlocked("Weapon_Bone"))
        << "qualifies too, but waits for a later run";
    EXPECT_FALSE(fixture.Save().IsWeaponUnlocked("Weapon_Disabled"));

    Retry(fixture);
    // This run adds nothing, so Bone is earned by the 4 boxes kept from the first run.
    ShowGameOver(fixture, 0);
    EXPECT_TRUE(fixture.Save().IsWeaponUnlocked("Weapon_Bone"));
    Retry(fixture);
    ShowGameOver(fixture, 1);
    // The previous run turned this display on, so it has to be hidden again when a run earns
    // nothing. Mine stays locked at a score of 1.
    EXPECT_FALSE(fixture.GameOverScreen().m_NewWeaponDisplay->IsActiveSelf()) << "nothing left to earn";
    EXPECT_FALSE(fixture.Save().IsWeaponUnlocked("Weapon_Mine"));
}

// The list holds the stages that the win is expected to unlock, starting from none.
struct WinCase {
    int32_t stage;
    std::vector<int32_t> unlocked;
};

class WinScreen : public testing::TestWithParam<WinCase> {};

TEST_P(WinScreen, OpensTheNextOfTheFirstStagesAndLeavesTheHiScoreAlone) {
    RoundFixture fixture({.stageIndex = GetParam().stage});
    fixture.Frames(1);
    fixture.Scene().m_score = 9;
    // Emptied so that the list afterwards holds exactly what the win added.
    fixture.Save().m_unlockedStages.clear();
    // Activating the screen is enough to trigger the win's bookkeeping, so the win routine isn't
    // needed here.
    fixture.WinScreen().GetObject().SetActive(true);
    EXPECT_EQ(fixture.Save().m_unlockedStages, GetParam().unlocked);
    EXPECT_EQ(fixture.Save().m_boxesCollected, 9);
    const auto saved = SavedFile(fixture);
    EXPECT_EQ(saved.m_stageRecords.at(static_cast<size_t>(GetParam().stage)).m_hiScore, 0);
    EXPECT_EQ(saved.m_boxesCollected, 9);
}

INSTANTIATE_TEST_SUITE_P(Stages, WinScreen, testing::Values(WinCase{0, {1}}, WinCase{1, {2}}, WinCase{2, {}}),
                         [](const auto& tested) { return fmt::format("Stage{}", tested.param.stage); });

TEST(WinScreen, DyingAfterTheWinCountsTheRunsBoxesOnce) {
    RoundFixture fixture;
    fixture.Frames(1);
    fixture.Scene().m_score = 4;
    // GameWin is a routine that spans several frames. It has to be started through the scene and
    // given frames before its screen appears.
    fixture.Scene().StartRoutine(fixture.Scene().GameWin());
    fixture.Frames(10);
    ASSERT_TRUE(fixture.WinScreen().GetObject().IsActiveSelf());
    fixture.KillPlayer();
    fixture.Frames(70);
    ASSERT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    // The win has already added the 4 boxes. A game over that added them again would leave 8.
    EXPECT_EQ(fixture.Save().m_boxesCollected, 4);
    EXPECT_EQ(SavedFile(fixture).m_stageRecords.at(0).m_hiScore, 4)
        << "the game over still records the hi-score";
}

TEST(HealthBar, TheTrailingBarFallsSteadilyToTheHealthAndTheBarHidesWithItsEntity) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Created inactive, so that the maximum health is set before the entity comes to life.
    auto& boss = fixture.World().CreateObject("Boss", nullptr, false);
    auto& entity = boss.AddComponent<game::DamageableEntity>();
    entity.m_maxHealth = 10;
    boss.SetActive(true);
    game::HealthBar& bar = fixture.BossBar();
    // Starts below the full health bar to test the upward case, where the trailing bar jumps
    // instead of sliding.
    bar.m_damageBar->m_fillAmount = 0.2f;
    bar.Setup(entity, engine::TextKey("hud.boss_title"), {"TEST"});
    EXPECT_EQ(bar.m_bossName->m_text, "BOSS/TEST");
    EXPECT_FLOAT_EQ(bar.m_bar->m_fillAmount, 1.0f);
    fixture.Frames(1);
    EXPECT_FLOAT_EQ(bar.m_damageBar->m_fillAmount, 1.0f) << "pulled up to a fuller health bar at once";

    entity.Damage(5, {}, false);
    fixture.Frames(1);
    EXPECT_FLOAT_EQ(bar.m_bar->m_fillAmount, 0.5f);
    fixture.Frames(29);
    // 30 frames after the hit are half a second. At 0.333 a second the trailing bar has dropped
    // from 1 to about 0.834.
    EXPECT_NEAR(bar.m_damageBar->m_fillAmount, 1.0f - 0.333f * 0.5f, 1e-3f);
    // Two seconds after the hit an unlimited fall would have reached about 0.334, so the bar must
    // have stopped at the health of 0.5.
    fixture.Frames(90);
    EXPECT_FLOAT_EQ(bar.m_damageBar->m_fillAmount, 0.5f) << "never below the health bar";

    boss.SetActive(false);
    fixture.Frames(1);
    EXPECT_FALSE(bar.GetObject().IsActiveSelf());
}

TEST(NewWeaponLabel, ShowsTheWeaponsDisplayNameInTheLanguageShown) {
    RoundFixture fixture;
    fixture.Frames(1);
    const game::WeaponData& weapons = *fixture.Manager().m_weaponData;
    const auto* spread = game::FindEntry(weapons, "Weapon_Spread");
    ASSERT_NE(spread, nullptr);
    // Show is given the text key, not finished text. That lets the label change with the language
    // while it is on screen, without another call to Show.
    fixture.Scene().Hud()->m_newWeaponLabel->Show(spread->m_displayName);
    EXPECT_EQ(fixture.WeaponLabelText().m_text, "Spread");
    fixture.World().GetSystem<engine::Strings>()->SetLanguage("zh-Hans");
    EXPECT_EQ(fixture.WeaponLabelText().m_text, "散射枪") << "the shown label follows the language";
}

} // namespace
