#pragma once

#include "engine/input/InjectedInput.h"
#include "engine/input/InputMap.h"
#include "tests/support/CombatFixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace game {
class Player;
class SaveData;
} // namespace game

namespace testing_support {

// A stage for player tests on the game's real assets: the combat stage (manager, pool, controller)
// plus the real weapon table, a save with the weapons a test unlocks, the two sticks worked through
// the real input path (WASD moves, the left mouse button fires), a crosshair, six life icons and the
// player built from its template, active at the origin with weapon entry 0.
class PlayerFixture {
public:
    static constexpr int kLifeIcons = 6;

    explicit PlayerFixture(std::vector<std::string> unlockedWeapons = {});

    CombatFixture& Combat() { return m_combat; }
    engine::World& World() const { return m_combat.World(); }
    game::GameSceneManager& Scene() { return m_combat.Scene(); }
    game::Player& GetPlayer() { return *m_player; }
    engine::InjectedInput& Input() { return m_input; }
    engine::SceneObject& Crosshair() { return *m_crosshair; }
    engine::Image& LifeIcon(int index) { return *m_icons[static_cast<size_t>(index)]; }

    void Frames(int count) { m_combat.Frames(count); }
    // Active objects of a pool.
    int ActiveCount(std::string_view poolName) const { return m_combat.ActiveCount(poolName); }
    // Instances a pool has made so far.
    size_t MadeCount(std::string_view poolName) const;

private:
    CombatFixture m_combat;
    engine::InputMap m_inputMap;
    engine::InjectedInput m_input;
    engine::SceneObject* m_crosshair = nullptr;
    std::vector<engine::Image*> m_icons;
    game::Player* m_player = nullptr;
};

} // namespace testing_support
