/*
 * Follows a round through its whole life: start, box collecting, pausing, level changes, death or
 * win, and retry. The tests act on the scene directly or move the player's body onto a trigger,
 * then step frames so that physics and routines can respond. Some effects are checked straight
 * after a call and others only some frames later, so the number of frames in between is part of
 * what is tested. The event log shows what happened and how often, while the result screens and
 * the pointer show what the player is left with.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/EventLog.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/round/GameOverMenu.h"
#include "game/round/GameSceneManager.h"
#include "game/round/GameWinMenu.h"
#include "game/round/Portal.h"
#include "game/round/StageHud.h"
#include "game/round/StageSpawner.h"
#include "tests/support/RoundFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::RoundFixture;

// The events of one name, each with its one field's value.
std::vector<int> EventValues(RoundFixture& fixture, std::string_view name, const char* field) {
    // Values keep the order in which the events were written. Callers compare the whole list, so
    // an event that is repeated, lost or out of order fails the test.
    std::vector<int> values;
    for (const auto& line : fixture.Game().Events().Lines()) {
        if (line["event"] == name) {
            values.push_back(line[field].get<int>());
        }
    }
    return values;
}

// Which result screens are shown: "game over", "win", both, or "none".
std::string ResultScreens(RoundFixture& fixture) {
    const bool gameOver = fixture.GameOverScreen().GetObject().IsActiveSelf();
    const bool win = fixture.WinScreen().GetObject().IsActiveSelf();
    // Naming the combination lets a single comparison prove that one screen is up and that the
    // other is down.
    return gameOver && win ? "both" : gameOver ? "game over" : win ? "win" : "none";
}

// Reads the input system's cursor state. The pointer has to be visible while a result screen is up
// and hidden again during play.
bool PointerShown(RoundFixture& fixture) {
    return fixture.World().GetSystem<engine::InputSystem>()->CursorVisible();
}

// Puts the player's body straight onto the zone instead of steering it there. The ten frames give
// physics time to report the contact and the win routine time to open its screen.
void WalkIntoTheWinZone(RoundFixture& fixture) {
    fixture.Player().m_rb->SetPosition(fixture.WinZone().GetTransform().Position().XY());
    fixture.Frames(10);
}

// Needs at least one box in play, since it takes the first. The body is placed on the box, and
// within the three frames the touch is scored and the replacement box appears, so calls can follow
// one another.
void CollectByTouch(RoundFixture& fixture) {
    engine::SceneObject* box = fixture.Boxes().front();
    fixture.Player().m_rb->SetPosition(box->GetTransform().Position().XY());
    fixture.Frames(3);
}

TEST(RoundLifecycle, TheFirstRunPlacesThePlayerTheBoxAndTheMusic) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    EXPECT_TRUE(scene.m_playerPre->IsActiveInHierarchy());
    EXPECT_EQ(scene.m_player->m_weaponIndex, 0);
    EXPECT_FALSE(scene.m_sessionFirstGame);
    EXPECT_EQ(fixture.ScoreText().m_text, "0");
    EXPECT_EQ(fixture.Boxes().size(), 1u);
    EXPECT_TRUE(fixture.MistAt(0).IsActiveSelf());
    EXPECT_FALSE(fixture.MistAt(1).IsActiveSelf());
    EXPECT_EQ(scene.m_bgmName, "Stage_0");
    const auto& plays = fixture.Game().Audio().History();
    ASSERT_FALSE(plays.empty());
    // Searches the whole history because other sounds may be played at the start of a run. The
    // music also has to loop.
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                            [](const auto& play) { return play.clip == "Stage_0" && play.loop; }));
}

TEST(RoundLifecycle, CollectingABoxScoresSwapsInTheNextBoxAndMarksABeatenHiScore) {
    RoundFixture fixture;
    fixture.Save().m_stageRecords.at(0).m_hiScore = 3;
    fixture.Frames(1);
    // Three boxes bring the score level with the stored hi-score of 3. The fourth, collected
    // below, is the first to beat it.
    for (int i = 0; i < 3; ++i) {
        CollectByTouch(fixture);
    }
    EXPECT_EQ(fixture.Scene().m_score, 3);
    EXPECT_EQ(fixture.ScoreText().m_text, "3") << "equal to the hi-score is no record";
    EXPECT_EQ(fixture.Boxes().size(), 1u) << "one box at a time";
    CollectByTouch(fixture);
    EXPECT_EQ(fixture.ScoreText().m_text, "4!");
    // One event for each box, carrying the score after it was counted. A touch that scored twice
    // would break the sequence.
    EXPECT_EQ(EventValues(fixture, "box_collected", "score"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(fixture.WeaponLabelText().m_text, "Pistol")
        << "with no weapon unlocked besides the first the player keeps it, and the label still names it";
}

TEST(RoundLifecycle, NewRoundDuringARunOnlyUnpauses) {
    RoundFixture fixture;
    fixture.Frames(1);
    CollectByTouch(fixture);
    fixture.Scene().Pause();
    ASSERT_EQ(fixture.World().GetTime().TimeScale(), 0.0f);
    // Kept to prove that the very same box survives. A count of one could not tell it from a
    // replacement.
    engine::SceneObject* box = fixture.Boxes().front();

    fixture.Scene().NewRound();
    EXPECT_FALSE(fixture.Scene().m_paused);
    EXPECT_EQ(fixture.World().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(fixture.PauseMenu().IsActiveSelf());
    EXPECT_EQ(fixture.Scene().m_score, 1);
    ASSERT_EQ(fixture.Boxes().size(), 1u);
    EXPECT_EQ(fixture.Boxes().front(), box);
    EXPECT_EQ(EventValues(fixture, "round_started", "level"), (std::vector<int>{0})) << "no run started";
}

TEST(RoundLifecycle, TheGameOverRoutineStopsTheRunAndShowsTheScreenAfterOneSecond) {
    RoundFixture fixture;
    fixture.Frames(1);
    // The player dies while paused, so the game over has to lift the pause and bring the time
    // scale back to 1.
    fixture.Scene().Pause();
    fixture.KillPlayer();
    game::GameSceneManager& scene = fixture.Scene();
    EXPECT_TRUE(scene.m_gameOver);
    EXPECT_FALSE(scene.m_paused);
    EXPECT_EQ(fixture.World().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(scene.Hud()->m_coolDownIndicator->GetObject().IsActiveSelf());
    EXPECT_FALSE(scene.Hud()->m_compass->IsActiveSelf());
    // No frame has run since the kill, so the spawn loop, the cooldown indicator and the compass
    // are all stopped or hidden by the death itself.
    EXPECT_FALSE(fixture.World().Routines().IsRunning(fixture.Spawner().m_enemySpawnLoopCoroutine));

    scene.Pause();
    EXPECT_FALSE(scene.m_paused) << "no pause after the player died";
    EXPECT_EQ(fixture.World().GetTime().TimeScale(), 1.0f);
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Boxes().empty()) << "the box shatters once the run is over";

    // With the frame above, 57 frames have passed, or 0.95 s, and the screen must still be closed.
    // Four more make 61, just over a second, and it must be open.
    fixture.Frames(56);
    EXPECT_FALSE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    fixture.Frames(4);
    EXPECT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    // A single hit that leaves no lives and a single game over, even though Pause was called again
    // after the death.
    EXPECT_EQ(EventValues(fixture, "player_hit", "lives"), (std::vector<int>{0}));
    EXPECT_EQ(EventValues(fixture, "game_over", "score"), (std::vector<int>{0}));
}

TEST(RoundLifecycle, ARetryAfterAGameOverStartsAFreshRunAtTheLevelReached) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    // The run starts at level 0, so two refreshes reach level 2. The retry has to keep this level
    // while it clears the score.
    scene.LevelRefresh();
    scene.LevelRefresh();
    scene.IncrementScore();
    scene.IncrementScore();
    // Away from the origin, so that the retry's return to the starting position can be seen.
    fixture.Player().m_rb->SetPosition({4.0f, 3.0f});
    fixture.Frames(2);
    fixture.KillPlayer();
    // Half a second longer than the screen needs. By then the player's object has been switched
    // off, and the retry has to switch it on again.
    fixture.Frames(90);
    ASSERT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    ASSERT_FALSE(fixture.Player().GetObject().IsActiveSelf());

    // The checks up to the next frame describe what NewRound does within the call itself. The new
    // box and the running spawn loop are checked one frame later.
    scene.NewRound();
    EXPECT_EQ(scene.m_level, 2);
    EXPECT_EQ(scene.m_score, 0);
    EXPECT_FALSE(scene.m_gameOver);
    EXPECT_FALSE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    EXPECT_TRUE(fixture.Player().GetObject().IsActiveSelf());
    EXPECT_EQ(fixture.Player().GetTransform().Position(), engine::Vec3{});
    EXPECT_EQ(fixture.Player().m_health, fixture.Player().m_maxHealth);
    EXPECT_EQ(fixture.Player().m_weaponIndex, 0);
    EXPECT_EQ(fixture.ActiveCount("Particle_Shine"), 1) << "the pool was emptied, then the shine spawned";
    fixture.Frames(1);
    const auto boxes = fixture.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const Vec2 at = boxes.front()->GetTransform().Position().XY();
    EXPECT_GE(at.x, RoundFixture::LevelLow(2).x) << "the new box is in level 2's rectangle";
    EXPECT_TRUE(fixture.World().Routines().IsRunning(fixture.Spawner().m_enemySpawnLoopCoroutine));
    EXPECT_EQ(EventValues(fixture, "round_started", "level"), (std::vector<int>{0, 2}))
        << "each run's start is written with its level";
}

TEST(RoundLifecycle, ARetryHidesThePointerAndNoPortalFlashesThroughTheResultScreen) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Runs until the spawn routine warns at the second portal, the one the run's start never stopped.
    for (int frame = 0; frame < 2000 && !fixture.PortalAt(1).m_flashAnimator->GetBool("flashing"); ++frame) {
        fixture.Frames(1);
    }
    // The search gives up after 2000 frames, about 33 seconds. If the second portal never warned,
    // the test stops here instead of passing without having tested anything.
    ASSERT_TRUE(fixture.PortalAt(1).m_flashAnimator->GetBool("flashing"));
    fixture.KillPlayer();
    fixture.Frames(90);
    ASSERT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    EXPECT_EQ(fixture.FlashingPortals(), 0) << "the warning ends with the spawning";
    const auto* input = fixture.World().GetSystem<engine::InputSystem>();
    EXPECT_TRUE(input->CursorVisible()) << "the result screen needs the pointer";

    fixture.Scene().NewRound();
    EXPECT_FALSE(input->CursorVisible()) << "the retried run hides it again";
    // The new run may already have chosen a portal to warn at, so one flash is allowed. A second
    // would be left over from the run before.
    EXPECT_LE(fixture.FlashingPortals(), 1) << "only the new run's own warning";
}

TEST(RoundLifecycle, LevelsMoveTheMistOnAndOpenOnePortalEachUpToTheLast) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    // Collects the four portals' own active flags in order, so each level can be compared with one
    // list. Level 0 has two open, and each new level adds one.
    auto open = [&] {
        std::vector<bool> active;
        for (size_t i = 0; i < 4; ++i) {
            active.push_back(fixture.PortalAt(i).GetObject().IsActiveSelf());
        }
        return active;
    };
    EXPECT_EQ(open(), (std::vector<bool>{true, true, false, false}));
    scene.LevelRefresh();
    EXPECT_FALSE(fixture.MistAt(0).IsActiveSelf());
    EXPECT_TRUE(fixture.MistAt(1).IsActiveSelf());
    EXPECT_EQ(open(), (std::vector<bool>{true, true, true, false}));
    scene.LevelRefresh();
    EXPECT_FALSE(fixture.MistAt(1).IsActiveSelf()) << "the last level has no mist";
    EXPECT_EQ(open(), (std::vector<bool>{true, true, true, true}));
    // A third refresh at the last level changes nothing. The level stays at 2 and no third
    // level_reached event is written.
    scene.LevelRefresh();
    EXPECT_EQ(scene.m_level, 2) << "never beyond the last level";
    EXPECT_EQ(EventValues(fixture, "level_reached", "level"), (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.m_portals.size(), 4u) << "a portal the scene lists does not join the list again";
}

TEST(RoundLifecycle, ReachingTheWinZoneShowsTheWinScreenAndLeavesTheGameRunning) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    scene.IncrementScore();
    fixture.Player().m_rb->SetPosition(fixture.WinZone().GetTransform().Position().XY());
    // The win acts in two steps. Within three frames the spawning has stopped and the compass is
    // hidden, and the screen follows a few frames later.
    fixture.Frames(3);
    EXPECT_FALSE(scene.m_gameOver);
    EXPECT_FALSE(fixture.World().Routines().IsRunning(fixture.Spawner().m_enemySpawnLoopCoroutine));
    EXPECT_FALSE(scene.Hud()->m_compass->IsActiveSelf());
    fixture.Frames(6);
    EXPECT_TRUE(fixture.WinScreen().GetObject().IsActiveSelf());
    EXPECT_EQ(EventValues(fixture, "win", "score"), (std::vector<int>{1}));

    // A win does not set m_gameOver, so NewRound takes its unpause path and keeps the score of 1.
    scene.NewRound();
    EXPECT_EQ(scene.m_score, 1) << "after a win a new round only unpauses";
    EXPECT_TRUE(PointerShown(fixture)) << "the win screen is still up";
}

TEST(RoundLifecycle, ADeathAfterAWinSwapsTheWinScreenForTheGameOverScreenAndARetryShowsNeither) {
    RoundFixture fixture;
    fixture.Frames(1);
    WalkIntoTheWinZone(fixture);
    ASSERT_EQ(ResultScreens(fixture), "win");
    fixture.KillPlayer();
    // Half a second after the death, before the game-over screen is due. The next 40 frames bring
    // the total to 70 and pass the one-second mark.
    fixture.Frames(30);
    EXPECT_EQ(ResultScreens(fixture), "win") << "until the game-over screen is due";
    fixture.Frames(40);
    EXPECT_EQ(ResultScreens(fixture), "game over") << "the win panel would cover its Retry";
    EXPECT_TRUE(PointerShown(fixture));

    fixture.Scene().NewRound();
    EXPECT_EQ(ResultScreens(fixture), "none") << "the new run is played under no result screen";
    EXPECT_FALSE(PointerShown(fixture));
    // The first run and the retry each write a start at level 0. Neither the win nor the death
    // adds another.
    EXPECT_EQ(EventValues(fixture, "round_started", "level"), (std::vector<int>{0, 0}));
}

TEST(RoundLifecycle, PausingAndResumingOnTheWinScreenKeepsItsPointer) {
    RoundFixture fixture;
    fixture.Frames(1);
    WalkIntoTheWinZone(fixture);
    ASSERT_EQ(ResultScreens(fixture), "win");
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(2);
    ASSERT_TRUE(fixture.Scene().m_paused) << "the run goes on behind the win screen, so it pauses";
    // Resuming normally returns to play without a pointer, but here the win screen is still open
    // and its button has to stay usable.
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(2);
    ASSERT_FALSE(fixture.Scene().m_paused);
    EXPECT_EQ(ResultScreens(fixture), "win");
    EXPECT_TRUE(PointerShown(fixture)) << "its button still needs the pointer";
}

TEST(RoundLifecycle, ADyingPlayerThatSlidesIntoTheWinZoneWinsNothing) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Only the first stage is unlocked, so a win counted by mistake would add stage 1 to the list.
    fixture.Save().m_unlockedStages = {0};
    // The kill comes before the move, so the contact with the zone begins when the game is already
    // over. The win must be refused on that ground, because the contact itself still takes place.
    fixture.KillPlayer();
    // Its pickup sensor stays on through the death animation.
    WalkIntoTheWinZone(fixture);
    fixture.Frames(70);
    EXPECT_EQ(ResultScreens(fixture), "game over");
    EXPECT_TRUE(EventValues(fixture, "win", "score").empty());
    EXPECT_EQ(fixture.Save().m_unlockedStages, (std::vector<int32_t>{0})) << "the next stage stays locked";
}

TEST(RoundLifecycle, APortalTheSceneDoesNotListJoinsThePortalsWhenCreated) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Created inactive, so the portal joins the scene's list when the object is activated. No
    // frame is needed for it: the four listed portals are followed at once by this fifth one.
    auto& extra = fixture.World().CreateObject("ExtraPortal", nullptr, false);
    auto& portal = extra.AddComponent<game::Portal>();
    extra.SetActive(true);
    ASSERT_EQ(fixture.Scene().m_portals.size(), 5u);
    EXPECT_EQ(fixture.Scene().m_portals.back().Get(), &portal);
}

} // namespace
