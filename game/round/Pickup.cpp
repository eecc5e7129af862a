/*
 * Spawns a pooled effect when the box appears and removes the box in one of two ways. The player's
 * touch scores through the stage controller, or Update sees the controller's m_gameOver set; both
 * end in Shatter.
 */
#include "game/round/Pickup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/CodeNames.h"
#include "game/core/GameServices.h"
#include "game/round/GameSceneManager.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
const std::string kGetCloud = DeclareCodeName(NameTable::ObjectPool, "Get Cloud");
const std::string kShatterOrbs = DeclareCodeName(NameTable::ObjectPool, "Shatter Orbs");
} // namespace

void Pickup::OnEnable() {
    SpawnPooled(GetWorld(), kGetCloud, GetTransform().Position().XY());
}

void Pickup::Update() {
    const GameSceneManager* scene = StageController(GetWorld());
    // A box collected earlier in the same frame is already pending; without that test, a game over
    // would spawn its orbs a second time.
    if (scene != nullptr && scene->m_gameOver && !GetObject().IsDestroyPending()) {
        Shatter();
    }
}

void Pickup::OnTriggerBegin(engine::Collider& other) {
    GameSceneManager* scene = StageController(GetWorld());
    // A second contact in the frame the box was collected finds it already on its way out.
    if (scene == nullptr || scene->m_gameOver || GetObject().IsDestroyPending() ||
        !other.GetObject().CompareTag(kPlayerTag)) {
        return;
    }
    scene->IncrementScore();
    Shatter();
}

void Pickup::Shatter() {
    SpawnPooled(GetWorld(), kShatterOrbs, GetTransform().Position().XY());
    GetWorld().Destroy(GetObject());
}

} // namespace game
