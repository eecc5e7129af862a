#pragma once

#include "engine/core/Vec.h"
#include "engine/input/InjectedInput.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPooler.h"
#include "game/persistence/SaveData.h"
#include "tests/support/TestGame.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {
class GameManager;
class GameOverMenu;
class GameSceneManager;
class GameWinMenu;
class HealthBar;
class NewWeaponLabel;
class Player;
class Portal;
class StageSpawner;
} // namespace game

namespace testing_support {

// A stage built in code on the game's real assets, for the round flow's tests: the game manager with
// its save, sounds and music, the input, screen and UI systems (a 1000 x 600 screen, input injected),
// an object pool, a stage controller with one spawn rectangle per level, portals, mist, a win zone,
// the real box and player templates, a HUD (crosshair, compass, cooldown ring, score, boss bar,
// new-weapon label), the move and fire sticks (worked by an injected gamepad) and the pause and result
// screens. By default no enemy comes out of the portals.
// The stage starts (its first run) with the first frame.
class RoundFixture {
public:
    struct Options {
        // Spawn rectangles, one per level; levels are laid side by side, 30 units apart.
        int levels = 3;
        int32_t startLevel = 0;
        int32_t bossThreshold = 0;
        float baseSpawnInterval = 3.0f;
        float levelSpawnIntervalMultiplier = 0.9f;
        float boxSafeDistance = 5.0f;
        float bossSafeDistance = 12.0f;
        int32_t stageIndex = 0;
        bool hardMode = false;
        // The enemy table; the default releases nothing (every burst rounds to 0).
        std::optional<game::EnemyData> enemies{};
        // Boss names: each becomes a boss table entry and a pool "Boss_<name>" of a small test boss.
        std::vector<game::BossData::BossDataEntry> bosses{};
    };

    static constexpr engine::Vec2 kScreenSize{1000.0f, 600.0f};
    // The injected gamepad's id.
    static constexpr int64_t kPad = 7;

    RoundFixture() : RoundFixture(Options{}) {}
    explicit RoundFixture(Options options);
    ~RoundFixture();
    RoundFixture(const RoundFixture&) = delete;
    RoundFixture& operator=(const RoundFixture&) = delete;

    TestGame& Game() { return m_game; }
    engine::World& World() const { return m_game.World(); }
    engine::InjectedInput& Input() { return m_input; }
    game::GameManager& Manager() { return *m_manager; }
    game::GameSceneManager& Scene() { return *m_scene; }
    game::StageSpawner& Spawner() { return *m_spawner; }
    game::Player& Player();
    game::SaveData::Save& Save();
    game::Portal& PortalAt(size_t index) { return *m_portals.at(index); }
    // How many portals show their warning flash now.
    int FlashingPortals() const;
    engine::SceneObject& MistAt(size_t index) { return *m_mist.at(index); }
    engine::SceneObject& WinZone() { return *m_winZone; }
    engine::Camera& StageCamera() { return *m_stageCamera; }
    engine::Camera& HudCamera() { return *m_hudCamera; }
    engine::SceneObject& Crosshair() { return *m_crosshair; }
    engine::SceneObject& Compass() { return *m_compass; }
    engine::Image& CooldownRing() { return *m_cooldownRing; }
    engine::Text& ScoreText() { return *m_scoreText; }
    game::HealthBar& BossBar() { return *m_bossBar; }
    engine::Text& WeaponLabelText() { return *m_weaponLabelText; }
    engine::SceneObject& PauseMenu() { return *m_pauseMenu; }
    game::GameOverMenu& GameOverScreen() { return *m_gameOverMenu; }
    game::GameWinMenu& WinScreen() { return *m_winMenu; }

    void Frames(int count) { m_game.Frames(count); }
    // The boxes that exist and are not on their way out.
    std::vector<engine::SceneObject*> Boxes();
    // Active instances of a pool.
    int ActiveCount(std::string_view poolName) const;
    // The lower-left and upper-right corners of a level's spawn rectangle.
    static engine::Vec2 LevelLow(int level) { return {30.0f * static_cast<float>(level) - 12.0f, -8.0f}; }
    static engine::Vec2 LevelHigh(int level) { return {30.0f * static_cast<float>(level) + 12.0f, 8.0f}; }
    // Kills the player with one hit of its remaining lives.
    void KillPlayer();

private:
    void BuildManager(const Options& options);
    void BuildStage(const Options& options);
    void BuildHud();
    void BuildMenus();
    engine::SceneObject& AddObject(std::string name, engine::SceneObject* parent = nullptr);

    TestGame m_game;
    engine::InjectedInput m_input;
    game::EnemyData m_enemies;
    game::BossData m_bosses;
    game::ObjectPoolData m_pools;
    game::GameManager* m_manager = nullptr;
    game::GameSceneManager* m_scene = nullptr;
    game::StageSpawner* m_spawner = nullptr;
    std::vector<game::Portal*> m_portals;
    std::vector<engine::SceneObject*> m_mist;
    engine::SceneObject* m_winZone = nullptr;
    engine::Camera* m_stageCamera = nullptr;
    engine::Camera* m_hudCamera = nullptr;
    engine::SceneObject* m_crosshair = nullptr;
    engine::SceneObject* m_compass = nullptr;
    engine::Image* m_cooldownRing = nullptr;
    engine::Text* m_scoreText = nullptr;
    game::HealthBar* m_bossBar = nullptr;
    engine::Text* m_weaponLabelText = nullptr;
    game::NewWeaponLabel* m_weaponLabel = nullptr;
    engine::SceneObject* m_pauseMenu = nullptr;
    game::GameOverMenu* m_gameOverMenu = nullptr;
    game::GameWinMenu* m_winMenu = nullptr;
};

} // namespace testing_support
