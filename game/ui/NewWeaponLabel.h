#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

#include <string>
#include <string_view>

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

    // A weapon's name as players see it: every "Weapon_" removed.
    static std::string DisplayName(std::string_view name);
    // Shows the weapon's display name and plays the "show" animation.
    void Show(std::string_view name);
    void LateUpdate() override;
};

} // namespace game
