/*
 * Fires weapons from the real weapon table in a physics world and checks what their shots do to
 * enemies, walls and other shots. The first test walks the whole table and looks up each weapon's
 * projectile and sound in the tables that must hold them. The others equip one weapon by name
 * through Hold, fire it and run a fixed number of frames before looking at health, layers and
 * active shots. Targets sit almost level with the aim point, so the shots travel nearly straight
 * along x.
 */
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioData.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/Projectile.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPooler.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using engine::Vec2;
using game::Projectile;
using testing_support::AddWall;
using testing_support::LayerIndex;
using testing_support::PlayerFixture;

// The player at the origin holding the named weapon of the real table, aimed at aimPoint.
game::Weapon& Hold(PlayerFixture& fixture, std::string_view weaponName, Vec2 aimPoint) {
    // EquipWeapon takes a position in this table, so the name is looked up here and the distance
    // from the start becomes the index.
    const auto& weapons = fixture.GetPlayer().m_weaponData->data;
    const auto entry = std::find_if(weapons.begin(), weapons.end(),
                                    [&](const auto& weapon) { return weapon.m_name == weaponName; });
    // Throwing makes googletest fail the test with the missing name, instead of going on with an
    // iterator past the end.
    if (entry == weapons.end()) {
        throw std::invalid_argument("the weapon table has no " + std::string(weaponName));
    }
    fixture.GetPlayer().EquipWeapon(static_cast<int32_t>(entry - weapons.begin()), false);
    fixture.Crosshair().GetTransform().SetPosition(engine::Vec3{aimPoint});
    fixture.Frames(1); // the weapon turns to the crosshair
    // The reference lasts until another weapon is equipped, since the old weapon object is then
    // destroyed.
    return *fixture.GetPlayer().m_weapon;
}

// A name another table must hold: otherwise the weapon fires nothing, or silently, and only the log says.
template <class Table> bool Holds(const Table* table, const std::string& name) {
    // A table that was not found counts as not holding the name, so the caller's expectation fails
    // instead of the test crashing.
    return table != nullptr && std::any_of(table->data.begin(), table->data.end(),
                                           [&](const auto& entry) { return entry.m_name == name; });
}

TEST(Arsenal, EveryWeaponShootsAPooledShotAndPlaysAKnownSound) {
    PlayerFixture fixture;
    const engine::AssetDatabase& assets = fixture.Combat().Game().Assets();
    const auto* pools = assets.Find<game::ObjectPoolData>("ObjectPoolData");
    const auto* sounds = assets.Find<game::SFXData>("SFXData");
    const auto& weapons = fixture.GetPlayer().m_weaponData->data;
    // Each weapon is really equipped, as the projectile and sound names are read from the weapon
    // object and not from its table entry.
    for (size_t i = 0; i < weapons.size(); ++i) {
        fixture.GetPlayer().EquipWeapon(static_cast<int32_t>(i), false);
        const game::Weapon& weapon = *fixture.GetPlayer().m_weapon;
        EXPECT_TRUE(Holds(pools, weapon.m_projectile))
            << weapons[i].m_name << " fires " << weapon.m_projectile;
        EXPECT_TRUE(Holds(sounds, weapon.m_sfxName)) << weapons[i].m_name << " sounds " << weapon.m_sfxName;
        EXPECT_FALSE(weapon.m_sources.empty()) << weapons[i].m_name;
    }
}

TEST(Arsenal, TheSwordsSwingSendsAnEnemyShotBackAtTheEnemy) {
    PlayerFixture fixture;
    auto& shooter = fixture.Combat().AddEntity("Shooter", {6.0f, 0.1f}, {.health = 3});
    game::Weapon& sword = Hold(fixture, "Weapon_Sword", {6.0f, 0.1f});
    // The shot starts between the player and the shooter, turned by 180 degrees so that it flies
    // left, towards the player.
    auto& shot = fixture.Combat().SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {2.1f, 0.1f}, 180.0f);
    sword.Fire();
    fixture.Frames(6);
    ASSERT_TRUE(shot.GetObject().IsActiveInHierarchy());
    // The layer shows whose shot it is: once it is the player's, it can hit the enemy that sent
    // it.
    EXPECT_EQ(shot.GetObject().Layer(), LayerIndex(fixture.World(), "PlayerProjectile"))
        << "the player's now";
    EXPECT_GT(shot.m_rb->Velocity().x, 3.9f) << "back the way it came, at its own speed";
    EXPECT_EQ(fixture.GetPlayer().m_health, fixture.GetPlayer().m_maxHealth);
    // 90 frames are 1.5 s. At more than 3.9 units a second the shot covers over 5.8 units, enough
    // for the roughly 4 units back to the shooter.
    fixture.Frames(90);
    EXPECT_EQ(shooter.m_health, 2) << "the returned shot hits its sender";
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
}

// Front has 2 health and dies from the cannon shot. Its body becomes a projectile of its own,
// which flies on to Behind and takes 2 of its 5 health.
TEST(Arsenal, TheCannonsKillThrowsTheBodyIntoTheEnemyBehind) {
    PlayerFixture fixture;
    auto& front = fixture.Combat().AddEntity("Front", {3.0f, 0.12f}, {.health = 2});
    auto& behind = fixture.Combat().AddEntity("Behind", {7.0f, 0.12f}, {.health = 5});
    Hold(fixture, "Weapon_Cannon", {8.0f, 0.12f}).Fire();
    fixture.Frames(12);
    EXPECT_TRUE(front.m_dead);
    EXPECT_FALSE(front.GetObject().IsActiveInHierarchy()) << "thrown at once, no death slide";
    // An assertion, because the rest of the test is about this body.
    ASSERT_EQ(fixture.ActiveCount("Projectile_LaunchedEnemy"), 1);
    fixture.Frames(30);
    EXPECT_EQ(behind.m_health, 3) << "the thrown body hits for its own damage";
    EXPECT_EQ(fixture.ActiveCount("Projectile_LaunchedEnemy"), 0) << "a survivor stops it";
}

TEST(Arsenal, TheRicochetsShotsComeBackOffAWall) {
    PlayerFixture fixture;
    AddWall(fixture.World(), "Wall", {3.5f, 0.0f}, {1.0f, 10.0f});
    // Behind the player, broad enough for both shots of the spread.
    auto& behind = fixture.Combat().AddEntity("Behind", {-4.0f, 0.12f}, {.health = 5, .radius = 1.5f});
    Hold(fixture, "Weapon_Ricochet", {3.0f, 0.12f}).Fire();
    // Checked before a frame has run, so both shots are known to leave together.
    ASSERT_EQ(fixture.ActiveCount("Projectile_Bounce"), 2);
    fixture.Frames(60);
    // Two shots at 1 damage each bring 5 down to 3. The two reflect sounds below show that each
    // shot bounced once.
    EXPECT_EQ(behind.m_health, 3) << "each rebounded shot hits once";
    const auto sounds = fixture.Combat().Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "General_Reflect"), 2);
}

} // namespace
