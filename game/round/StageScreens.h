#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "game/core/RunEvents.h"

#include <vector>

namespace engine {
class SceneObject;
} // namespace engine

namespace game {

// The stage's pause and result screens, beside the GameSceneManager on the stage's object. It hears the
// run's events: a pause opens the pause menu with the pointer, going on closes it, a lost run opens
// the game-over screen after a second, a won run the win screen, and a new run closes them all. The
// result screens (GameOverMenu, GameWinMenu) do the end-of-run bookkeeping (RunResults) once per run.
class StageScreens : public engine::Component {
public:
    engine::Ref<engine::SceneObject> m_pauseMenu;
    engine::Ref<engine::SceneObject> m_gameOverMenu;
    engine::Ref<engine::SceneObject> m_gameWinMenu;

    // Run-time state.
    // The result screens have added this run's score to the save; a run is counted only once, also
    // when the player dies after a win.
    bool m_runRecorded = false;
    // How the last run was lost, for the game-over screen.
    RunLost m_loss;

    static void DeclareFields(engine::ComponentFields<StageScreens>& fields);

    // Starts hearing the run.
    void OnCreate() override;

    bool PauseMenuShown() const;
    // The game-over screen is up, waiting for a retry.
    bool GameOverScreenShown() const;

private:
    enum class ResultScreen { None, GameOver, Win };
    // Shows the one result screen (with the pointer it needs) and hides the other, or hides both.
    void ShowResultScreen(ResultScreen screen);
    bool ResultScreenShown() const;
    void SetPointerVisible(bool visible);
    void OnPaused();
    void OnResumed();
    // A retry after a win and a death leaves both result screens behind; the new run is played under
    // none, and without the pointer.
    void OnRoundStarted();
    // The game-over screen comes a second after the game over.
    engine::Routine ShowGameOverScreen();

    std::vector<engine::Subscription> m_subscriptions;
};

} // namespace game
