/*
 * Shows one entry of the weapon table at a time and steps through the table. OnEnable fetches the
 * table and draws; NextWeapon and PrevWeapon move the shared index and draw again, so picture,
 * label and hint are written from UpdateWeapon alone. Whether a weapon is unlocked is asked of the
 * loaded save at each redraw and not kept here.
 */
#include "game/ui/WeaponsMenu.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"

namespace game {

namespace {
// Black at full alpha: the sprite keeps its outline but loses its colours.
constexpr engine::Color kSilhouetteTint{0.0f, 0.0f, 0.0f, 1.0f};
const engine::TextKey kUnlockByBoxes = engine::CodeTextKey("weapons.unlock_boxes");
const engine::TextKey kUnlockByScore = engine::CodeTextKey("weapons.unlock_score");
const engine::TextKey kNotAvailable = engine::CodeTextKey("weapons.unlock_disabled");

// How the weapon is unlocked, in the words of its condition and value.
void ShowUnlockHint(engine::Text& hint, const WeaponData::WeaponDataEntry& weapon) {
    using Condition = WeaponData::WeaponUnlockCondition;
    // Boxes and Score pass the value on as an argument for their text; the other two have no
    // number to show. There is no default, so a condition added later leaves the previous hint
    // standing until it gets a case.
    switch (weapon.m_unlockCondition) {
    case Condition::Boxes:
        hint.SetText(kUnlockByBoxes, {weapon.m_unlockValue});
        break;
    case Condition::Score:
        hint.SetText(kUnlockByScore, {weapon.m_unlockValue});
        break;
    case Condition::Disabled:
        hint.SetText(kNotAvailable);
        break;
    case Condition::None:
        // Owned from the start: the save gives it back when it loads.
        hint.SetText(std::string());
        break;
    }
}
} // namespace

void WeaponsMenu::DeclareFields(engine::ComponentFields<WeaponsMenu>& fields) {
    fields.Field("m_weaponImage", &WeaponsMenu::m_weaponImage)
        .Field("m_weaponLabel", &WeaponsMenu::m_weaponLabel)
        .Field("m_unlockHint", &WeaponsMenu::m_unlockHint);
}

void WeaponsMenu::DeclareActions(engine::ComponentActions<WeaponsMenu>& actions) {
    actions.Action("NextWeapon", &WeaponsMenu::NextWeapon).Action("PrevWeapon", &WeaponsMenu::PrevWeapon);
}

void WeaponsMenu::OnEnable() {
    Menu::OnEnable();
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    // Without a manager the table is null, which makes UpdateWeapon return early and EntryCount
    // give 0.
    m_weaponData = manager != nullptr ? manager->m_weaponData : nullptr;
    UpdateWeapon();
}

void WeaponsMenu::UpdateWeapon() {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager == nullptr || m_weaponData == nullptr || m_weaponData->data.empty()) {
        return;
    }
    // The index outlives a disable and enable while the table is fetched anew, so it may no longer
    // fit: index 5 in a table of 3 falls back to 0.
    if (m_index < 0 || m_index >= static_cast<int32_t>(m_weaponData->data.size())) {
        m_index = 0;
    }
    const WeaponData::WeaponDataEntry& weapon = m_weaponData->data[static_cast<size_t>(m_index)];
    const SaveData* saveData = manager->m_saveData.Get();
    // With no save to ask, the weapon shows as locked.
    const bool unlocked = saveData != nullptr && saveData->m_loadedSave.IsWeaponUnlocked(weapon.m_name);
    if (engine::Image* image = m_weaponImage.Get()) {
        image->m_sprite = weapon.m_sprite;
        image->m_color = unlocked ? engine::Color::White() : kSilhouetteTint;
    }
    if (engine::Text* label = m_weaponLabel.Get()) {
        label->SetText(unlocked ? weapon.m_displayName : kLockedLabel);
    }
    if (engine::Text* hint = m_unlockHint.Get()) {
        // Clearing the text removes the hint of a locked weapon shown before this one.
        if (unlocked) {
            hint->SetText(std::string());
        } else {
            ShowUnlockHint(*hint, weapon);
        }
    }
}

void WeaponsMenu::NextWeapon() {
    m_index = Page(m_index, true, EntryCount());
    UpdateWeapon();
}

void WeaponsMenu::PrevWeapon() {
    m_index = Page(m_index, false, EntryCount());
    UpdateWeapon();
}

int32_t WeaponsMenu::EntryCount() const {
    return m_weaponData != nullptr ? static_cast<int32_t>(m_weaponData->data.size()) : 0;
}

} // namespace game
