/*
 * Turns run events into visible menus and a visible or hidden pointer. The handlers change the
 * screens through ShowResultScreen and SetObjectActive, and the queries read the state back from
 * the menu objects themselves, so no separate flag can disagree with what is on screen. The public
 * fields m_runRecorded and m_loss hold facts about the run for code outside the class; here they
 * are only reset or filled.
 */
#include "game/round/StageScreens.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "game/round/GameSceneManager.h"
#include "game/ui/Menu.h"

namespace game {

namespace {
constexpr double kGameOverScreenDelay = 1.0;

void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}
} // namespace

void StageScreens::DeclareFields(engine::ComponentFields<StageScreens>& fields) {
    fields.Field("m_pauseMenu", &StageScreens::m_pauseMenu)
        .Field("m_gameOverMenu", &StageScreens::m_gameOverMenu)
        .Field("m_gameWinMenu", &StageScreens::m_gameWinMenu);
}

void StageScreens::OnCreate() {
    const GameSceneManager* run = GetObject().GetComponent<GameSceneManager>();
    if (run == nullptr) {
        engine::Log::Error("{}: the stage's screens need the stage's GameSceneManager on their object",
                           Name());
        return;
    }
    if (!run->IsRegistered()) {
        return; // beside a newcomer that found a live controller: its object is on its way out
    }
    engine::EventChannel& channel = GetWorld().Channel();
    m_subscriptions.clear();
    m_subscriptions.push_back(
        channel.Subscribe<RoundStarted>([this](const RoundStarted&) { OnRoundStarted(); }));
    m_subscriptions.push_back(channel.Subscribe<RunPaused>([this](const RunPaused&) { OnPaused(); }));
    m_subscriptions.push_back(channel.Subscribe<RunResumed>([this](const RunResumed&) { OnResumed(); }));
    // The loss is stored before the delayed routine starts, so it is in place by the time the
    // game-over screen opens.
    m_subscriptions.push_back(channel.Subscribe<RunLost>([this](const RunLost& loss) {
        m_loss = loss;
        StartRoutine(ShowGameOverScreen());
    }));
    m_subscriptions.push_back(
        channel.Subscribe<RunWon>([this](const RunWon&) { ShowResultScreen(ResultScreen::Win); }));
}

// The pointer is hidden explicitly because ShowResultScreen(None) closes the screens but leaves
// the pointer as it was.
void StageScreens::OnRoundStarted() {
    m_runRecorded = false;
    ShowResultScreen(ResultScreen::None);
    SetPointerVisible(false);
    SetObjectActive(m_pauseMenu, false);
}

void StageScreens::OnPaused() {
    SetPointerVisible(true);
    // Every pause opens on its first button (Resume), not on the one used the last time.
    if (Menu* menu = m_pauseMenu ? m_pauseMenu->GetComponent<Menu>() : nullptr) {
        // Cleared before the menu is activated below, so no old selection is left when it opens.
        menu->ClearLastSelected();
    }
    SetObjectActive(m_pauseMenu, true);
}

void StageScreens::OnResumed() {
    // The win screen stays up under a pause (the run goes on behind it) and needs the pointer.
    SetPointerVisible(ResultScreenShown());
    SetObjectActive(m_pauseMenu, false);
}

engine::Routine StageScreens::ShowGameOverScreen() {
    co_await engine::WaitForSeconds{kGameOverScreenDelay};
    // A death after a win replaces the win screen.
    ShowResultScreen(ResultScreen::GameOver);
}

// Sets both objects on each call, so asking for one screen also closes the other and the two are
// never switched on together from here.
void StageScreens::ShowResultScreen(ResultScreen screen) {
    SetObjectActive(m_gameOverMenu, screen == ResultScreen::GameOver);
    SetObjectActive(m_gameWinMenu, screen == ResultScreen::Win);
    if (screen != ResultScreen::None) {
        SetPointerVisible(true);
    }
}

// Asks for each screen's own active switch, the one SetObjectActive sets. The two queries below
// use the state in the hierarchy instead, which an inactive parent also turns off.
bool StageScreens::ResultScreenShown() const {
    return (m_gameOverMenu && m_gameOverMenu->IsActiveSelf()) ||
           (m_gameWinMenu && m_gameWinMenu->IsActiveSelf());
}

bool StageScreens::PauseMenuShown() const {
    return m_pauseMenu && m_pauseMenu->IsActiveInHierarchy();
}

bool StageScreens::GameOverScreenShown() const {
    return m_gameOverMenu && m_gameOverMenu->IsActiveInHierarchy();
}

void StageScreens::SetPointerVisible(bool visible) {
    if (engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>()) {
        input->SetCursorVisible(visible);
    }
}

} // namespace game
