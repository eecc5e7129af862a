/*
 * Plays a real stage with the assist options stored in the preferences and checks their effect on
 * damage, lives, game speed and the hint on the game-over screen. The fixture's Start stores the
 * options, loads the start-up scene and then the stage, so it must come first in each test. The
 * helpers then look the scene and player up anew on each call. Time is counted in frames of 1/60
 * s.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageScreens.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::GameSettings;
using game::Player;

// The real stage "Dream_0" with the given assist options stored before the start, as a player who
// chose them in an earlier run finds them.
class AssistOptions : public testing::Test {
protected:
    // The options go into the preferences before StartUp is loaded, and StartUp comes before the
    // stage, as in a real run.
    void Start(float invulnerability, float gameSpeed, int32_t extraLives) {
        engine::Preferences& prefs = m_game.App().Prefs();
        prefs.SetFloat("assistInvulnerability", invulnerability);
        prefs.SetFloat("assistGameSpeed", gameSpeed);
        prefs.SetInt("assistExtraLives", extraLives);
        engine::SceneManager::Of(m_game.World()).LoadSceneNow("StartUp");
        engine::SceneManager::Of(m_game.World()).LoadSceneNow("Dream_0");
        m_game.Frames(2);
        // The helpers below dereference the scene, so a stage that failed to load is reported here
        // first.
        ASSERT_NE(Scene(), nullptr);
    }
    game::GameSceneManager* Scene() { return m_game.World().FindComponent<game::GameSceneManager>(); }
    Player& GetPlayer() { return *Scene()->m_player; }
    // The hit comes from a point one unit to the right of the body, wherever the player stands.
    void Hit(int32_t amount) {
        GetPlayer().Damage(amount, GetPlayer().BodyPosition() + engine::Vec2{1.0f, 0.0f}, false);
    }
    bool BodyShown() {
        return GetPlayer().m_spriteRenderer->GetComponent<engine::SpriteRenderer>()->IsEnabled();
    }
    // The icons are children named Life0, Life1 and so on; an index without an icon would end in a
    // null pointer.
    float LifeIconAlpha(int index) {
        return m_game.World()
            .Find("HUD")
            ->FindChild("Lives/Life" + std::to_string(index))
            ->GetComponent<engine::Image>()
            ->m_color.a;
    }
    engine::Text& AssistHint() {
        return *Scene()->Screens()->m_gameOverMenu->FindChild("AssistHint")->GetComponent<engine::Text>();
    }
    // Takes the whole health in one hit, which works only outside the grace. The tests that call
    // it start with a grace of 0.
    void LoseTheRun() {
        Hit(GetPlayer().m_health);
        // 90 frames are 1.5 s, which leaves half a second to spare.
        m_game.Frames(90); // the game-over screen comes 1 s after the death
        ASSERT_TRUE(Scene()->GameOverScreenShown());
    }

    testing_support::TestGame m_game;
};

// With a grace of 0.5 s the first hit takes 5 to 4. Hits in the same frame and after 24 frames
// (0.4 s) cost nothing. After 7 more frames, 31 in all, the grace is over and the next hit takes 4
// to 3.
TEST_F(AssistOptions, AHitInsideTheGraceCostsNothingAndOneAfterItCostsAHeart) {
    Start(0.5f, 1.0f, 0);
    Player& player = GetPlayer();
    ASSERT_EQ(player.m_health, 5);
    Hit(1);
    EXPECT_EQ(player.m_health, 4);
    Hit(3); // the rest of the volley, in the same frame
    EXPECT_EQ(player.m_health, 4);
    // The body is hidden only part of the time, so each frame is looked at and one hidden frame is
    // enough.
    bool blinked = false;
    for (int frame = 0; frame < 24; ++frame) { // 0.4 s
        m_game.Frames(1);
        blinked = blinked || !BodyShown();
    }
    EXPECT_TRUE(blinked) << "the body blinks during the grace";
    Hit(1);
    // Contact has its own invincibility timer, which an ignored touch must not start; otherwise it
    // would protect the player beyond the grace.
    player.OnEnemyContact(player.BodyPosition(), 2.0f);
    EXPECT_EQ(player.m_health, 4) << "neither a shot nor a touch hurts 0.4 s after the hit";
    EXPECT_LE(player.InbinsibleTimeCount, 0.0f) << "an ignored touch starts no contact invincibility";
    m_game.Frames(7); // 0.517 s after the hit
    EXPECT_TRUE(BodyShown());
    Hit(1);
    EXPECT_EQ(player.m_health, 3) << "after the grace a hit costs a heart again";
}

TEST_F(AssistOptions, WithoutTheGraceEveryShotOfAVolleyCostsAHeart) {
    Start(0.0f, 1.0f, 0);
    Hit(1);
    Hit(1);
    Hit(1);
    EXPECT_EQ(GetPlayer().m_health, 2);
    EXPECT_TRUE(BodyShown());
}

// The usual 5 lives and 2 extra ones make 7, so icons 0 to 6 are lit and icon 7 is not.
TEST_F(AssistOptions, ExtraLivesAddHeartsAtEachRoundsStart) {
    Start(0.0f, 1.0f, 2);
    Player& player = GetPlayer();
    EXPECT_EQ(player.m_health, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(LifeIconAlpha(i), 1.0f) << "icon " << i;
    }
    EXPECT_FLOAT_EQ(LifeIconAlpha(7), 0.0f) << "an icon beyond the round's lives stays hidden";
    Hit(2);
    // 7 less 2 is 5, and recovering 5 would give 10; the cap is the raised 7, not the usual 5.
    player.LifeRecovery(5);
    EXPECT_EQ(player.m_health, 7) << "recovery fills the extra hearts too, and no more";
    LoseTheRun();
    Scene()->NewRound();
    m_game.Frames(1);
    EXPECT_EQ(GetPlayer().m_health, 7) << "a retry starts with the extra hearts again";
}

TEST_F(AssistOptions, GameSpeedSlowsTheStagesTimePerRealFrameUntilTheStageIsLeft) {
    Start(0.0f, 0.6f, 0);
    const engine::Time& time = m_game.World().GetTime();
    // Game time is compared as a difference, because the frames of Start have already advanced it.
    const double before = time.GameTime();
    m_game.Frames(60);
    EXPECT_NEAR(time.GameTime() - before, 0.6, 1e-4) << "a second of frames is 0.6 s of game time";

    GameSettings::Of(m_game.World()).m_assistGameSpeed = 0.8f; // changed on the pause menu's page
    // One frame lets the new speed take hold before the measurement begins.
    m_game.Frames(1);
    const double changed = time.GameTime();
    m_game.Frames(60);
    EXPECT_NEAR(time.GameTime() - changed, 0.8, 1e-4);

    // The option still stands at 0.8 here, so a full second of game time shows that it applies to
    // the stage and not to the title.
    engine::SceneManager::Of(m_game.World()).LoadSceneNow("Title");
    const double title = time.GameTime();
    m_game.Frames(60);
    EXPECT_NEAR(time.GameTime() - title, 1.0, 1e-4) << "the title runs at full speed";
}

TEST_F(AssistOptions, TheFirstGameOverSaysOnceWhereTheyAre) {
    Start(0.0f, 1.0f, 0);
    LoseTheRun();
    EXPECT_TRUE(AssistHint().IsEnabled());
    // A search that may only match at position 0, so this checks how the text begins.
    EXPECT_EQ(AssistHint().m_text.rfind("Finding it hard?", 0), 0u) << AssistHint().m_text;
    // A second Preferences object reads the file anew, so a flag set only in memory would not be
    // seen.
    EXPECT_EQ(engine::Preferences(m_game.App().Prefs().File()).GetInt("assistHintShown", 0), 1)
        << "stored at once, as a crash or a quit may come next";
    Scene()->NewRound();
    m_game.Frames(1);
    LoseTheRun();
    EXPECT_FALSE(AssistHint().IsEnabled()) << "the second game over says nothing";
}

// A single extra life is enough to count as using the options, even with the other two at their
// neutral values.
TEST_F(AssistOptions, APlayerWhoUsesThemIsNotToldOfThem) {
    Start(0.0f, 1.0f, 1);
    LoseTheRun();
    EXPECT_FALSE(AssistHint().IsEnabled());
}

} // namespace
