#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"

namespace engine {
class Animator;
}

namespace game {

// An enemy portal of a stage. It flashes as a warning while the stage controller's spawn routine has
// chosen it for the next burst.
class Portal : public engine::Component {
public:
    engine::Ref<engine::Animator> m_flashAnimator;

    static void DeclareFields(engine::ComponentFields<Portal>& fields);

    // Joins the stage controller's portals, unless the scene already lists it there.
    void OnCreate() override;

    // Drives the animator's bool "flashing".
    void SetFlash(bool flashing);
};

} // namespace game
