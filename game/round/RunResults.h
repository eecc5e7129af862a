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
class World;
} // namespace engine

namespace game {

class GameManager;
class GameSceneManager;
class StageScreens;

// The end-of-run bookkeeping both result screens share.
class RunResults {
public:
    RunResults() = delete;

    // What a result screen works on: the manager, the stage's run (read only: the run keeps its own
    // score and hi-score), its screens and the save.
    struct Run {
        GameManager& manager;
        const GameSceneManager& scene;
        StageScreens& screens;
        SaveData& saveData;
    };
    // The run that just ended, or nothing when the manager, the stage, its screens or the save is
    // missing.
    static std::optional<Run> Current(engine::World& world);

    // Adds the run's score to the lifetime box count, once per run: a player who dies after winning
    // sees the game-over screen too, but the run's boxes count only once. False when the run had
    // already been recorded.
    static bool RecordBoxes(const Run& run);
    // The first weapon in table order that the save does not have yet and whose condition is met (by
    // the lifetime box count, already including this run, or by the run's score) is unlocked in the
    // save; at most one per run. Returns its name.
    static std::optional<std::string> UnlockEarnedWeapon(SaveData::Save& save, const WeaponData& weapons,
                                                         int32_t runScore);
    // Shows the unlock display with the weapon's display name, or hides it when nothing was unlocked.
    static void ShowUnlock(const WeaponData::WeaponDataEntry* weapon,
                           const engine::Ref<engine::SceneObject>& display,
                           const engine::Ref<engine::Text>& label);
    // For a run recorded for the first time, unlocks its earned weapon; then shows the outcome.
    static void UnlockAndShow(const Run& run, bool firstRecord,
                              const engine::Ref<engine::SceneObject>& display,
                              const engine::Ref<engine::Text>& label);
};

} // namespace game
