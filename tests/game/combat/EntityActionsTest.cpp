#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyFireball.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

// The entities' own actions, called from an animation clip played by an animator on the sprite child,
// as the enemy templates lay them out.
constexpr const char* kController = R"({
  "states": [{"name": "Hop", "loop": false,
              "events": [{"time": 0.1, "call": "EnemyFireball.ResetRunTimer"},
                         {"time": 0.1, "call": "DamageableEntity.ResetSize"}]}]
})";

TEST(EntityActions, AnimationEventsOnTheSpriteChildReachTheEntity) {
    testing_support::TempDir folder;
    folder.Write("animators/Hop.json", kController);
    auto assets = testing_support::TestGame::GameAssetFolders();
    assets.push_back(folder.Path());
    testing_support::TestGame game(assets);

    engine::SceneObject& root = game.World().CreateObject("Fireball", nullptr, false);
    auto& fireball = root.AddComponent<game::EnemyFireball>();
    engine::SceneObject& sprite = game.World().CreateObject("Sprite", &root);
    sprite.AddComponent<engine::SpriteRenderer>();
    sprite.AddComponent<engine::Animator>().m_controller =
        game.Assets().Find<engine::AnimatorController>("Hop");
    fireball.m_spriteRenderer = &sprite;
    fireball.runTime = 3.0f;
    root.SetActive(true);
    fireball.m_dead = true; // holds the run timer still, so only the event changes it
    fireball.runTimer = 0.5f;
    sprite.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});

    game.Frames(12);
    EXPECT_FLOAT_EQ(fireball.runTimer, 3.0f);
    EXPECT_EQ(sprite.GetTransform().LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

} // namespace
