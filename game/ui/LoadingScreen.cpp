/*
 * Both halves of a scene change run as routines that wait in real time. On creation the component
 * starts either the load of a preset scene or the entry half, which blocks input for
 * m_transitionTime and then gives it back. LoadScene starts the exit half: input off, exit
 * trigger, wait, then a background load polled once a frame for the bar and the percentage.
 * m_isLoading is set throughout both halves; it turns further LoadScene calls away, and Menu reads
 * it to leave navigation alone.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"

#include <cmath>

namespace game {

namespace {
// The whole percent loaded, followed by "%".
const engine::TextKey kPercent = engine::CodeTextKey("loading.percent");
} // namespace

void LoadingScreen::DeclareFields(engine::ComponentFields<LoadingScreen>& fields) {
    fields.Field("m_loadingBar", &LoadingScreen::m_loadingBar)
        .Field("m_loadingProgress", &LoadingScreen::m_loadingProgress)
        .Field("m_loadingScreenObjects", &LoadingScreen::m_loadingScreenObjects)
        .Field("m_clickBlocker", &LoadingScreen::m_clickBlocker)
        .Field("m_canLoad", &LoadingScreen::m_canLoad)
        .Field("m_loadOnAwake", &LoadingScreen::m_loadOnAwake)
        .Field("m_transitionTime", &LoadingScreen::m_transitionTime)
        .Field("m_loadOnAwakeSceneName", &LoadingScreen::m_loadOnAwakeSceneName);
}

void LoadingScreen::DeclareActions(engine::ComponentActions<LoadingScreen>& actions) {
    actions
        .Action("LoadScene",
                static_cast<void (LoadingScreen::*)(std::string_view)>(&LoadingScreen::LoadScene))
        .Action("LoadSceneByIndex", static_cast<void (LoadingScreen::*)(int32_t)>(&LoadingScreen::LoadScene))
        .Action("EnableLoad", &LoadingScreen::EnableLoad)
        .Action("DisableLoad", &LoadingScreen::DisableLoad);
}

void LoadingScreen::OnCreate() {
    if (GameManager* manager = GameManager::Of(GetWorld()).m_game.Get()) {
        manager->m_loadingScreen = this;
    }
    m_animator = GetComponent<engine::Animator>();
    // The bar and the percentage join the list before either routine starts, because both routines
    // switch the whole list on or off. The scene data therefore need not list these two objects
    // itself.
    if (engine::Image* bar = m_loadingBar.Get()) {
        m_loadingScreenObjects.emplace_back(&bar->GetObject());
    }
    if (engine::Text* progress = m_loadingProgress.Get()) {
        m_loadingScreenObjects.emplace_back(&progress->GetObject());
    }
    if (m_loadOnAwake) {
        StartRoutine(LoadSceneAsyncByName(m_loadOnAwakeSceneName));
    } else {
        StartRoutine(EnterTransition());
    }
}

void LoadingScreen::SetNavigation(bool on) {
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->m_sendNavigationEvents = on;
    }
}

void LoadingScreen::SetLoadingObjectsActive(bool active) {
    for (const auto& object : m_loadingScreenObjects) {
        if (engine::SceneObject* target = object.Get()) {
            target->SetActive(active);
        }
    }
}

engine::Routine LoadingScreen::EnterTransition() {
    SetNavigation(false);
    if (engine::SceneObject* blocker = m_clickBlocker.Get()) {
        blocker->SetActive(true);
    }
    // From here until the wait ends, LoadScene ignores requests, so an exit cannot begin in the
    // middle of the entry.
    m_isLoading = true;
    // A scene left while paused starts unpaused.
    GetWorld().GetTime().SetTimeScale(1.0f);
    SetLoadingObjectsActive(false);
    co_await engine::WaitForSecondsRealtime{m_transitionTime};
    m_isLoading = false;
    SetNavigation(true);
    if (engine::SceneObject* blocker = m_clickBlocker.Get()) {
        blocker->SetActive(false);
    }
}

void LoadingScreen::LoadScene(std::string_view name) {
    if (!m_isLoading) {
        // The routine outlives this call, so it gets its own copy of the name; a string_view could
        // point to freed text by the time the wait is over.
        StartRoutine(LoadSceneAsyncByName(std::string(name)));
    }
}

void LoadingScreen::LoadScene(int32_t index) {
    if (m_isLoading) {
        return;
    }
    const auto name = engine::SceneManager::Of(GetWorld()).SceneAt(index);
    if (!name) {
        engine::Log::Error("No scene at build index {}", index);
        return;
    }
    StartRoutine(LoadSceneAsyncByName(*name));
}

engine::Routine LoadingScreen::LoadSceneAsyncByName(std::string name) {
    m_isLoading = true;
    SetNavigation(false);
    if (engine::SceneObject* blocker = m_clickBlocker.Get()) {
        blocker->SetActive(true);
    }
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("exit");
    }
    // The exit animation gets this long before the progress objects appear and the load begins.
    co_await engine::WaitForSecondsRealtime{m_transitionTime};
    SetLoadingObjectsActive(true);
    const auto load = engine::SceneManager::Of(GetWorld()).LoadSceneAsync(name);
    while (!load->IsDone()) {
        const float progress = load->Progress();
        if (engine::Text* text = m_loadingProgress.Get()) {
            // Rounding down keeps the text from running ahead: a progress of 0.756 reads 75, and
            // 0.999 still reads 99.
            text->SetText(kPercent, {static_cast<int32_t>(std::floor(progress * 100.0f))});
        }
        if (engine::Image* bar = m_loadingBar.Get()) {
            bar->m_fillAmount = progress;
        }
        // Control goes back to the engine between polls; without this the loop would hold up the
        // frame that has to draw the progress.
        co_await engine::NextFrame{};
    }
    // After a successful load the routine ends with m_isLoading still true and navigation still
    // off, so this screen accepts no second request. Navigation comes back through EnterTransition
    // of the new scene's loading screen.
    if (load->Failed()) {
        // The scene could not be read (the manager logged why): give the current scene back.
        SetLoadingObjectsActive(false);
        if (engine::Animator* animator = m_animator.Get()) {
            animator->Rewind();
        }
        // Input stays blocked for one more transition time after the rewind. m_isLoading drops
        // only then, so a new request cannot overlap the return to the current scene.
        co_await engine::WaitForSecondsRealtime{m_transitionTime};
        m_isLoading = false;
        SetNavigation(true);
        if (engine::SceneObject* blocker = m_clickBlocker.Get()) {
            blocker->SetActive(false);
        }
    }
}

} // namespace game
