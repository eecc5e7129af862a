/*
 * Checks that shots are tinted by the layer they are on: at spawn, after reuse from the pool and
 * after a reflection. The fixture class hands the loaded palette to the manager, and a test then
 * switches it on or off through the settings before spawning. A last test feeds the palette's own
 * check a bad table.
 */
#include "game/combat/ShotPalette.h"

#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameSettings.h"
#include "tests/support/CombatFixture.h"

#include <gtest/gtest.h>

namespace {

using game::GameSettings;
using testing_support::CombatFixture;

class ShotColours : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before a spawn, since the tint is taken then. A fatal failure here makes the
        // framework skip the test body, so the tests can use the pointer without checking it.
        palette = fixture.Game().Assets().Find<game::ShotPalette>("ShotPalette");
        ASSERT_NE(palette, nullptr);
        fixture.Manager().m_shotPalette = palette;
    }
    GameSettings& Settings() { return GameSettings::Of(fixture.World()); }

    // Empty means the shot is drawn in its own colours. The renderer is expected on the shot
    // object itself.
    std::optional<engine::Color> Tint(engine::SceneObject& shot) {
        return shot.GetComponent<engine::SpriteRenderer>()->m_monochromeTint;
    }
    engine::Color ColourOf(const char* layer) {
        for (const auto& entry : palette->data) {
            if (entry.m_layer == layer) {
                return entry.m_color;
            }
        }
        // ADD_FAILURE marks the test as failed but does not return, so a default colour is handed
        // back.
        ADD_FAILURE() << "no colour for " << layer;
        return {};
    }

    CombatFixture fixture;
    const game::ShotPalette* palette = nullptr;
};

TEST_F(ShotColours, EachSideTakesItsColourWhenSpawnedWithThePaletteOn) {
    Settings().m_shotPalette = 1;
    engine::SceneObject& mine = fixture.Spawn("Projectile_Player", {0.0f, 0.0f});
    engine::SceneObject& theirs = fixture.Spawn("Projectile_Enemy", {3.0f, 0.0f});
    EXPECT_EQ(Tint(mine), ColourOf("PlayerProjectile"));
    EXPECT_EQ(Tint(theirs), ColourOf("EnemyProjectile"));
    // Without this, a palette giving both sides one colour would pass the two checks above.
    EXPECT_NE(ColourOf("PlayerProjectile"), ColourOf("EnemyProjectile"));
}

TEST_F(ShotColours, OffGivesAReusedShotItsOwnColoursBack) {
    Settings().m_shotPalette = 1;
    engine::SceneObject& shot = fixture.Spawn("Projectile_Enemy", {0.0f, 0.0f});
    shot.SetActive(false); // back to the pool
    // Switched off while the shot lies in the pool, so the tint from its first life has to be
    // removed by the second spawn.
    Settings().m_shotPalette = 0;
    engine::SceneObject& again = fixture.Spawn("Projectile_Enemy", {0.0f, 0.0f});
    ASSERT_EQ(&again, &shot) << "the pool handed out the same shot";
    EXPECT_FALSE(Tint(again));
}

TEST_F(ShotColours, AReflectedShotTakesTheColourOfItsNewSide) {
    Settings().m_shotPalette = 1;
    engine::SceneObject& shot = fixture.Spawn("Projectile_SmallCircle_Enemy", {1.0f, 0.8f}, 180.0f);
    ASSERT_EQ(Tint(shot), ColourOf("EnemyProjectile"));
    fixture.Spawn("Swing_Reflect", {0.0f, 0.0f}, 90.0f);
    // The swing moves the shot to the player's layer in flight, so the tint must change without a
    // new spawn.
    fixture.Frames(3);
    ASSERT_TRUE(shot.IsActiveInHierarchy());
    EXPECT_EQ(Tint(shot), ColourOf("PlayerProjectile"));
}

TEST(ShotPaletteData, AnUnknownLayerIsAnErrorAtItsPlace) {
    testing_support::TestGame game;
    game::ShotPalette palette;
    palette.data.push_back({"PlayerProjectile", engine::Color{0, 0, 1, 1}});
    // The first entry is valid and this one has index 1, so data/1 in the message shows that the
    // faulty entry is named, not just the table.
    palette.data.push_back({"EnemyShots", engine::Color{1, 0.5f, 0, 1}});
    engine::DecodeContext context("tables/ShotPalette.json", &game.Assets());
    try {
        game::ShotPalette::Check(palette, context);
        FAIL() << "accepted";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("no layer named \"EnemyShots\""), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("data/1"), std::string::npos) << error.what();
    }
}

} // namespace
