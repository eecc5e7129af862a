/*
 * Leaves the logo scene for the next one, either through the NextScene action or through a press
 * that Update accepts. Start decides from a stored flag whether presses count at all, and both
 * ways out share m_leaving, so the load is requested once.
 */
#include "game/ui/Brand.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"

namespace game {

void Brand::DeclareFields(engine::ComponentFields<Brand>& fields) {
    fields.Field("m_laterStartState", &Brand::m_laterStartState);
}

void Brand::DeclareActions(engine::ComponentActions<Brand>& actions) {
    actions.Action("NextScene", &Brand::NextScene);
}

void Brand::Start() {
    // Without an application there is no stored flag to read, so m_skippable stays false and
    // presses are ignored.
    if (!GetWorld().HasApplication()) {
        return;
    }
    engine::Preferences& preferences = GetWorld().App().Prefs();
    // Read before the flag is set below; the other way round, the very first showing would already
    // be skippable.
    m_skippable = preferences.GetInt(kShownKey, 0) == 1;
    // Kept with the other preferences, written when they are.
    preferences.SetInt(kShownKey, 1);
    if (engine::Animator* animator = GetComponent<engine::Animator>();
        m_skippable && animator != nullptr && !m_laterStartState.empty()) {
        animator->Play(m_laterStartState);
    }
}

void Brand::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (m_skippable && input != nullptr && input->AnyPressThisFrame() &&
        !input->GetKeyDown(SDL_SCANCODE_ESCAPE)) {
        NextScene();
    }
}

void Brand::NextScene() {
    // Update goes on accepting presses while the next scene loads, so later calls do reach this
    // point.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    engine::SceneManager::Of(GetWorld()).LoadSceneAsync(kNextScene);
}

} // namespace game
