/*
 * Pages through the weapon menu on the title scene and compares each page with the weapon table.
 * The first test checks which weapons appear in full and which as black shapes for a given save,
 * and that paging wraps at both ends. The second collects the unlock hint of every weapon in
 * English and then in Chinese. Both rely on the menu opening at index 0 and moving one weapon at a
 * time, so that page and table row stay in step.
 */
#include "game/ui/WeaponsMenu.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/LanguageSetting.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Full alpha with no colour: the sprite keeps its outline and loses everything inside it.
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

TEST(WeaponMenu, ShowsExactlyTheUnlockedWeaponsAndSilhouettesTheRest) {
    game::SaveData::Save save;
    save.m_unlockedWeapons = {"Weapon_Pistol", "Weapon_Bone", "weapon_auto"}; // the last differs in case
    testing_support::TitleScene title(save);
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RETURN);
    game::WeaponsMenu& menu = title.Get<game::WeaponsMenu>("WeaponsMenu");
    const game::WeaponData& weapons = *game::GameManager::Of(title.Game().World()).m_game->m_weaponData;
    // Two weapons are unlocked below, so at least a third is needed for a locked one to be seen.
    ASSERT_GE(weapons.data.size(), 3u);

    std::vector<std::string> shownNames;
    for (size_t i = 0; i < weapons.data.size(); ++i) {
        const auto& weapon = weapons.data[i];
        ASSERT_EQ(menu.m_index, static_cast<int32_t>(i));
        // "weapon_auto" is left out here on purpose: names are compared with their case, so that
        // entry in the save unlocks nothing.
        const bool unlocked = weapon.m_name == "Weapon_Pistol" || weapon.m_name == "Weapon_Bone";
        EXPECT_EQ(menu.m_weaponImage->m_sprite, weapon.m_sprite) << weapon.m_name;
        EXPECT_EQ(menu.m_weaponImage->m_color, unlocked ? engine::Color::White() : kBlack) << weapon.m_name;
        // A locked weapon shows the common locked label, so only the names of unlocked ones are
        // gathered, in the order of the table.
        if (menu.m_weaponLabel->m_key != game::WeaponsMenu::kLockedLabel) {
            shownNames.push_back(menu.m_weaponLabel->m_text);
        }
        // Pressed after the last weapon too, which makes as many presses as there are weapons and
        // brings the index round to 0.
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_EQ(shownNames, (std::vector<std::string>{"Pistol", "Bone"}));
    EXPECT_EQ(menu.m_index, 0) << "the last one pages on to the first";
    title.Tap("WeaponsMenu/Panel/Prev");
    EXPECT_EQ(menu.m_index, static_cast<int32_t>(weapons.data.size()) - 1)
        << "and the first back to the last";
}

TEST(WeaponMenu, ALockedWeaponSaysHowItIsUnlockedInTheLanguageShown) {
    testing_support::TitleScene title;
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RETURN);
    game::WeaponsMenu& menu = title.Get<game::WeaponsMenu>("WeaponsMenu");
    // Reads the page first and then turns it. After one call the menu is back where it began, so
    // the lambda can be called again for the second language.
    const auto hints = [&] {
        std::map<std::string, std::string> shown;
        for (const auto& weapon : game::GameManager::Of(title.Game().World()).m_game->m_weaponData->data) {
            shown[weapon.m_name] = menu.m_unlockHint->m_text;
            menu.NextWeapon();
        }
        return shown;
    };
    // Each condition of the weapon table, with its value.
    std::map<std::string, std::string> english = hints();
    EXPECT_EQ(english["Weapon_Pistol"], "") << "owned from the start";
    EXPECT_EQ(english["Weapon_Auto"], "Collect 10 boxes");
    EXPECT_EQ(english["Weapon_Spread"], "Score 5 in one run");
    EXPECT_EQ(english["Weapon_Prototype"], "Not available yet");
    game::LanguageSetting::Select(title.World(), "zh-Hans");
    std::map<std::string, std::string> chinese = hints();
    EXPECT_EQ(chinese["Weapon_Auto"], "累计收集 10 个箱子解锁");
    EXPECT_EQ(chinese["Weapon_Spread"], "单局得分达到 5 解锁");
    // Leaves with English selected again, as the test began.
    game::LanguageSetting::Select(title.World(), "en");
}

} // namespace
