#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/TextKey.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

// The HUD label that names the weapon a box has just handed the player. Its animator fades the
// label's panel in and out; the text follows the panel's opacity, since an animator drives only a
// picture's colour.
class NewWeaponLabel : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Text> m_text;

    static void DeclareFields(engine::ComponentFields<NewWeaponLabel>& fields);

    // Shows the weapon's display name (its m_displayName) and plays the "show" animation.
    void Show(const engine::TextKey& displayName);
    void LateUpdate() override;
};

} // namespace game
