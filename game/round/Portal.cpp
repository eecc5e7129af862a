#include "game/round/Portal.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "game/core/GameServices.h"
#include "game/round/GameSceneManager.h"

#include <algorithm>

namespace game {

void Portal::DeclareFields(engine::ComponentFields<Portal>& fields) {
    fields.Field("m_flashAnimator", &Portal::m_flashAnimator);
}

void Portal::OnCreate() {
    GameSceneManager* scene = StageController(GetWorld());
    if (scene == nullptr) {
        return;
    }
    // The scene lists its portals in opening order, and the later ones are only created when a level
    // opens them: appending a listed portal again would only add a second entry for it.
    const engine::Ref<Portal> self(this);
    if (std::find(scene->m_portals.begin(), scene->m_portals.end(), self) == scene->m_portals.end()) {
        scene->m_portals.push_back(self);
    }
}

void Portal::SetFlash(bool flashing) {
    // A portal that is not open yet has nothing to show (its animator starts over when it opens).
    if (engine::Animator* animator = m_flashAnimator.Get();
        animator != nullptr && animator->IsActiveAndEnabled()) {
        animator->SetBool("flashing", flashing);
    }
}

} // namespace game
