#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/ui/Menu.h"

#include <cstdint>

namespace game {

// The weapon menu of the title: pages through the weapon table showing each unlocked weapon's
// picture and display name, and a black silhouette with the locked label for the others, with how
// the weapon is unlocked beneath.
class WeaponsMenu : public Menu {
public:
    static inline const engine::TextKey kLockedLabel = engine::CodeTextKey("weapons.locked");

    engine::Ref<engine::Image> m_weaponImage;
    engine::Ref<engine::Text> m_weaponLabel;
    // How a locked weapon is unlocked ("Collect 10 boxes"); empty for an unlocked one (optional).
    engine::Ref<engine::Text> m_unlockHint;
    const WeaponData* m_weaponData = nullptr;
    int32_t m_index = 0;

    static void DeclareFields(engine::ComponentFields<WeaponsMenu>& fields);
    static void DeclareActions(engine::ComponentActions<WeaponsMenu>& actions);

    void OnEnable() override;

    void NextWeapon();
    void PrevWeapon();

private:
    void UpdateWeapon();
    int32_t EntryCount() const;
};

} // namespace game
