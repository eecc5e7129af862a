/*
 * Plays a loaded stage through injected keyboard, mouse, gamepad and touch events and checks what
 * reaches the player, the crosshair, the pooled shots, the pause state and the menu. Tests start
 * from the fixture's loaded stage, inject events and then step frames, because an event shows its
 * effect only once frames have run. Shots are watched through the object pools, either by counting
 * the active ones or by comparing the active ones before and after an action. World and screen y
 * both grow upward here, so an offset of +300 pixels aims up.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using engine::Vec2;

// The real stage "Dream_0" with a person's devices injected: keyboard and mouse, a gamepad, touch.
class StageControls : public testing::Test {
protected:
    void SetUp() override {
        auto systems = engine::PresentationSystems::AddTo(m_game.World(), 1920, 864, std::nullopt);
        systems.input.AddSource(m_input);
        engine::SceneManager::Of(m_game.World()).LoadSceneNow("StartUp");
        engine::SceneManager::Of(m_game.World()).LoadSceneNow("Dream_0");
        // Past the loading screen's entry, which holds input back.
        m_game.Frames(40);
        // A fatal failure in SetUp keeps the test body from running, so the helpers below can use
        // the scene manager without a null check of their own.
        ASSERT_NE(Scene(), nullptr);
    }

    game::GameSceneManager* Scene() { return m_game.World().FindComponent<game::GameSceneManager>(); }
    game::Player& Player() { return *Scene()->m_player; }
    Vec2 PlayerAt() { return Player().GetTransform().Position().XY(); }
    // Pointer targets are offsets from this point, so the aim's direction does not depend on where
    // the camera stands. It holds for the current frame only; ask again after the player has
    // moved.
    Vec2 PlayerOnScreen() {
        return engine::Camera::Main(m_game.World())
            ->WorldToScreenPoint(Player().GetTransform().Position())
            .XY();
    }
    // Counts the shots in flight now, not those fired so far: one that has gone back to its pool
    // is inactive and drops out. That is why the tests only compare the count with zero.
    int PlayerShots() {
        int count = 0;
        for (const auto& pool : game::ObjectPooler::Of(m_game.World()).m_pooler->m_pools) {
            for (const auto& shot : pool.m_pool) {
                // The null test must stand before GetObject, since a pool entry can be empty; the
                // whole condition adds 0 or 1.
                count += pool.m_name.starts_with("Projectile_Player") && shot &&
                         shot->GetObject().IsActiveInHierarchy();
            }
        }
        return count;
    }
    Vec2 StickCenter(const char* name) {
        return m_game.World().Find(name)->GetComponent<engine::RectTransform>()->ScreenCenter();
    }

    testing_support::TestGame m_game;
    engine::InjectedInput m_input;
};

TEST_F(StageControls, KeysMoveTheMouseAimsAndItsButtonFires) {
    const Vec2 start = PlayerAt();
    m_input.KeyDown(SDL_SCANCODE_D);
    m_game.Frames(30);
    // Let go before the mouse part, so the player is no longer walking when its screen position
    // becomes the base of the aim.
    m_input.KeyUp(SDL_SCANCODE_D);
    m_game.Frames(2);
    EXPECT_GT(PlayerAt().x - start.x, 1.0f);
    EXPECT_NEAR(PlayerAt().y, start.y, 0.1f);

    m_input.MouseMove(PlayerOnScreen() + Vec2{0.0f, 300.0f});
    m_input.MouseButton(0, true);
    m_game.Frames(20);
    EXPECT_GT(PlayerShots(), 0);
    const engine::Vec3 crosshair = Scene()->Hud()->m_crosshair->GetTransform().Position();
    EXPECT_GT(crosshair.y, PlayerAt().y + 0.2f) << "the crosshair is above the player, where the mouse is";
    EXPECT_TRUE(Scene()->Hud()->m_crosshair->IsActiveSelf());
    m_input.MouseButton(0, false);
    m_game.Frames(1);
    EXPECT_TRUE(Scene()->Hud()->m_crosshair->IsActiveSelf())
        << "a mouse player sees the aim between shots too";
}

TEST_F(StageControls, TheLeftStickMovesTheRightStickAimsAndTheTriggerFires) {
    constexpr int64_t kPad = 3;
    m_input.GamepadAdded(kPad);
    const Vec2 start = PlayerAt();
    // SDL's vertical stick axis is positive downward, so +1 has to lower the world y. The three
    // axes are held together for all 30 frames, which also shows that moving, aiming and firing do
    // not block one another.
    m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 1.0f); // down
    m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_RIGHTX, -1.0f);
    m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    m_game.Frames(30);
    EXPECT_LT(PlayerAt().y - start.y, -1.0f);
    EXPECT_GT(PlayerShots(), 0);
    EXPECT_LT(Scene()->Hud()->m_crosshair->GetTransform().Position().x, PlayerAt().x - 0.2f) << "aimed left";
}

// Tries the trigger and the shoulder button in turn under pause. The last part, after resuming, is
// the counter-check: without it the test would also pass if the pad never fired at all.
TEST_F(StageControls, ThePadsFireButtonShootsNothingWhilePaused) {
    constexpr int64_t kPad = 3;
    m_input.GamepadAdded(kPad);
    m_game.Frames(1);
    m_input.Tap(SDL_SCANCODE_ESCAPE);
    m_game.Frames(2);
    ASSERT_TRUE(Scene()->m_paused);
    const std::string fireSound = Player().m_weapon->m_sfxName;
    auto fireSounds = [&] {
        const auto& plays = m_game.Audio().History();
        return std::count_if(plays.begin(), plays.end(),
                             [&](const auto& play) { return play.clip == fireSound; });
    };
    // The history keeps every clip played so far, so the checks compare with this count instead of
    // with zero.
    const auto soundsBefore = fireSounds();
    for (const bool trigger : {true, false}) {
        if (trigger) {
            m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
        } else {
            m_input.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        }
        m_game.Frames(20);
        EXPECT_EQ(PlayerShots(), 0) << (trigger ? "trigger" : "shoulder");
        EXPECT_EQ(fireSounds(), soundsBefore);
        EXPECT_TRUE(Scene()->Hud()->m_cameraShakes.empty()) << "no shake waits for the game to go on";
        // Both inputs are let go, whichever was pressed, so the second round starts from rest and
        // nothing is still held when the game resumes.
        m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
        m_input.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
        m_game.Frames(2);
    }
    m_input.Tap(SDL_SCANCODE_ESCAPE);
    m_game.Frames(2);
    ASSERT_FALSE(Scene()->m_paused);
    m_input.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    m_game.Frames(20);
    EXPECT_GT(PlayerShots(), 0) << "once resumed the trigger fires";
}

TEST_F(StageControls, ClickingResumeShootsNothing) {
    m_input.MouseMove(PlayerOnScreen() + Vec2{0.0f, 300.0f});
    m_game.Frames(2);
    // The quick click puts press and release into the same frame; the slow one has a frame between
    // them, so the button is seen held.
    for (const bool quick : {true, false}) {
        // The previous round asserted that the game is running again, so Escape pauses here and
        // does not resume.
        m_input.Tap(SDL_SCANCODE_ESCAPE);
        m_game.Frames(3);
        ASSERT_TRUE(Scene()->m_paused);
        const Vec2 resume = m_game.World()
                                .Find("Menus")
                                ->FindChild("PauseMenu/Panel/Resume")
                                ->GetComponent<engine::RectTransform>()
                                ->ScreenCenter();
        m_input.MouseMove(resume);
        m_game.Frames(2);
        m_input.MouseButton(0, true);
        if (!quick) {
            m_game.Frames(1);
        }
        m_input.MouseButton(0, false);
        // Ten frames give the menu time to close and a stray shot time to show up in the pools.
        m_game.Frames(10);
        ASSERT_FALSE(Scene()->m_paused) << (quick ? "quick click" : "slow click");
        EXPECT_EQ(PlayerShots(), 0) << "the click was the button's";
    }
}

TEST_F(StageControls, TheOnScreenSticksMoveAndAimUnderAFinger) {
    const Vec2 start = PlayerAt();
    const Vec2 move = StickCenter("Move Joystick");
    // The very first touch already works the sticks.
    m_input.Touch(1, move, engine::InputEvent::Phase::Began);
    m_game.Frames(1);
    // The drag is measured from where the finger went down, and the frame in between lets that
    // press be handled first. The two fingers keep separate ids, so both sticks are held at once.
    m_input.Touch(1, move + Vec2{200.0f, 0.0f}, engine::InputEvent::Phase::Moved);
    const Vec2 fire = StickCenter("Fire Joystick");
    m_input.Touch(2, fire, engine::InputEvent::Phase::Began);
    m_game.Frames(1);
    m_input.Touch(2, fire + Vec2{0.0f, -200.0f}, engine::InputEvent::Phase::Moved);
    m_game.Frames(30);
    EXPECT_GT(PlayerAt().x - start.x, 1.0f);
    EXPECT_GT(PlayerShots(), 0) << "a finger on the fire stick fires";
    EXPECT_LT(Scene()->Hud()->m_crosshair->GetTransform().Position().y, PlayerAt().y - 0.2f) << "aimed down";
}

// The player's shots fired after the call that were not there before it, as the directions they fly in.
std::vector<Vec2> NewShots(engine::World& world, const std::function<void()>& act) {
    // Maps each active player shot to its rotation, keyed by the object's address. A pooled object
    // that was active before and is fired again during the call therefore does not count as new.
    const auto shots = [&world] {
        std::map<const engine::SceneObject*, float> rotations;
        for (const auto& pool : game::ObjectPooler::Of(world).m_pooler->m_pools) {
            for (const auto& shot : pool.m_pool) {
                if (pool.m_name.starts_with("Projectile_Player") && shot &&
                    shot->GetObject().IsActiveInHierarchy()) {
                    rotations[&shot->GetObject()] = shot->GetTransform().Rotation();
                }
            }
        }
        return rotations;
    };
    const auto before = shots();
    act();
    std::vector<Vec2> fresh;
    for (const auto& [shot, rotation] : shots()) {
        if (!before.contains(shot)) {
            fresh.push_back(game::Utils::DegreesToVector2(rotation));
        }
    }
    return fresh;
}

TEST_F(StageControls, AShotFliesAtThePointerOfItsOwnFrame) {
    // Resting on the left for five frames settles the aim there, so a shot that used an earlier
    // frame's pointer would fly left.
    m_input.MouseMove(PlayerOnScreen() + Vec2{-300.0f, 0.0f});
    m_game.Frames(5);
    const std::vector<Vec2> shots = NewShots(m_game.World(), [&] {
        m_input.MouseMove(PlayerOnScreen() + Vec2{300.0f, 0.0f}); // moved and pressed at once
        m_input.MouseButton(0, true);
        m_game.Frames(1);
    });
    ASSERT_FALSE(shots.empty());
    for (const Vec2 direction : shots) {
        // For a unit vector, x above 0.9 means within about 26 degrees of straight right; a shot
        // at the old pointer would have x near -1.
        EXPECT_GT(direction.x, 0.9f) << "flew where the pointer was a frame before";
    }
    m_input.MouseButton(0, false);
}

TEST_F(StageControls, TheFirstShotAfterAPauseFliesWhereThePointerIsNow) {
    m_input.MouseMove(PlayerOnScreen() + Vec2{-300.0f, 0.0f});
    m_input.MouseButton(0, true); // held through the pause
    m_game.Frames(5);
    m_input.Tap(SDL_SCANCODE_ESCAPE);
    m_game.Frames(2);
    ASSERT_TRUE(Scene()->m_paused);
    m_input.MouseMove(PlayerOnScreen() + Vec2{300.0f, 0.0f});
    m_game.Frames(2);
    std::vector<Vec2> shots;
    // Goes frame by frame and stops at the first new shot, so later, well-aimed shots cannot hide
    // a wrong first one. Escape is tapped in the first round only, and shots from before the pause
    // are already in the earlier set.
    for (int frame = 0; frame < 30 && shots.empty(); ++frame) {
        shots = NewShots(m_game.World(), [&] {
            if (frame == 0) {
                m_input.Tap(SDL_SCANCODE_ESCAPE);
            }
            m_game.Frames(1);
        });
    }
    ASSERT_FALSE(Scene()->m_paused);
    ASSERT_FALSE(shots.empty());
    for (const Vec2 direction : shots) {
        EXPECT_GT(direction.x, 0.9f) << "flew toward where the pointer was before the pause";
    }
    m_input.MouseButton(0, false);
}

TEST_F(StageControls, ThePauseMenuOpensOnResumeEveryTime) {
    // Holding the key for two frames and then running one with it up makes each call a separate
    // press.
    const auto pressKey = [&](SDL_Scancode key) {
        m_input.KeyDown(key);
        m_game.Frames(2);
        m_input.KeyUp(key);
        m_game.Frames(1);
    };
    // With nothing selected this gives a word that matches no button, so the comparison fails
    // readably.
    const auto selected = [&] {
        const engine::SceneObject* chosen =
            engine::EventSystem::Current(m_game.World())->CurrentSelectedGameObject();
        return chosen != nullptr ? chosen->Name() : std::string("nothing");
    };
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Scene()->m_paused);
    EXPECT_EQ(selected(), "Resume");
    // Moves the selection off "Resume", or the second opening could not tell a reset selection
    // from a remembered one.
    pressKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(selected(), "Settings");
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(Scene()->m_paused);
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Scene()->m_paused);
    EXPECT_EQ(selected(), "Resume") << "not the button last used";
}

TEST_F(StageControls, EscapePausesAndThePauseMenuLeadsBackToTheTitle) {
    m_input.Tap(SDL_SCANCODE_ESCAPE);
    m_game.Frames(2);
    ASSERT_TRUE(Scene()->m_paused);
    EXPECT_TRUE(Scene()->Screens()->PauseMenuShown());
    EXPECT_TRUE(m_game.World().GetSystem<engine::InputSystem>()->CursorVisible());
    for (int step = 0; step < 2; ++step) { // from "Resume" past "Settings" to "Title"
        m_input.KeyDown(SDL_SCANCODE_DOWN);
        m_game.Frames(2);
        m_input.KeyUp(SDL_SCANCODE_DOWN);
        m_game.Frames(1);
    }
    m_input.Tap(SDL_SCANCODE_RETURN);
    m_game.Frames(120);
    EXPECT_EQ(engine::SceneManager::Of(m_game.World()).ActiveSceneName(), "Title");
    // The title is reached straight from the pause, and time belongs to the world, not the stage,
    // so a time scale left by the pause would carry over.
    EXPECT_EQ(m_game.World().GetTime().TimeScale(), 1.0f);
}

} // namespace
