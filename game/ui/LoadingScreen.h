#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

// The scene change between the title and the stages: an exit animation over the current scene with
// all input blocked, a background load with a progress bar and percentage, and, in the new scene (its
// own loading screen), an entry animation before input is allowed again. Each scene that is entered or
// left this way has one; it registers itself with the game manager when it is created. Transitions
// run in real time, so a load asked for while paused still completes.
class LoadingScreen : public engine::Component {
public:
    engine::Ref<engine::Image> m_loadingBar;
    engine::Ref<engine::Text> m_loadingProgress;
    std::vector<engine::Ref<engine::SceneObject>> m_loadingScreenObjects;
    engine::Ref<engine::SceneObject> m_clickBlocker;
    bool m_canLoad = true;
    bool m_loadOnAwake = false;
    float m_transitionTime = 0.5f;
    std::string m_loadOnAwakeSceneName;
    engine::Ref<engine::Animator> m_animator;
    bool m_isLoading = false;

    static void DeclareFields(engine::ComponentFields<LoadingScreen>& fields);
    static void DeclareActions(engine::ComponentActions<LoadingScreen>& actions);

    void OnCreate() override;

    // Loads the scene through the transition; ignored while a transition or load runs.
    void LoadScene(std::string_view name);
    // The same for a scene of the build list; an index outside it is logged and ignored.
    void LoadScene(int32_t index);
    void EnableLoad() { m_canLoad = true; }
    void DisableLoad() { m_canLoad = false; }

private:
    engine::Routine EnterTransition();
    engine::Routine LoadSceneAsyncByName(std::string name);
    void SetNavigation(bool on);
    void SetLoadingObjectsActive(bool active);
};

} // namespace game
