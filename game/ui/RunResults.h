#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameData.h"
#include "game/persistence/SaveData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

class GameSceneManager;

// The end-of-run bookkeeping both result screens share.
class RunResults {
public:
    RunResults() = delete;

    // Adds the run's score to the lifetime box count, once per run: a player who dies after winning
    // sees the game-over screen too, but the run's boxes count only once. False when the run had
    // already been recorded.
    static bool RecordBoxes(GameSceneManager& scene, SaveData::Save& save);
    // The first weapon in table order that the save does not have yet and whose condition is met (by
    // the lifetime box count, already including this run, or by the run's score) is unlocked in the
    // save; at most one per run. Returns its name.
    static std::optional<std::string> UnlockEarnedWeapon(SaveData::Save& save, const WeaponData& weapons,
                                                         int32_t runScore);
    // Shows the unlock display with the weapon's name, or hides it when nothing was unlocked.
    static void ShowUnlock(const std::optional<std::string>& weapon,
                           const engine::Ref<engine::SceneObject>& display,
                           const engine::Ref<engine::Text>& label);
};

} // namespace game
