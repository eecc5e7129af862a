/*
 * Builds a playable stage in code on top of a TestGame, in a fixed order: manager and game data,
 * HUD, result screens, then the stage that is wired to all of them. Objects start inactive,
 * receive their components and references, and are switched on only afterwards, so no component
 * wakes up with half its fields set. The components point at the fixture's own enemy, boss and
 * pool tables, while the raw pointers kept here refer to objects that live in the game's world.
 * The remaining methods read the running round through those pointers and change nothing, except
 * for the one that kills the player.
 */
#include "tests/support/RoundFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Text.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/core/GameManager.h"
#include "game/player/ButtonListener.h"
#include "game/player/Player.h"
#include "game/round/GameOverMenu.h"
#include "game/round/GameSceneManager.h"
#include "game/round/GameWinMenu.h"
#include "game/round/Pickup.h"
#include "game/round/Portal.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "game/round/StageSpawner.h"
#include "game/ui/HealthBar.h"
#include "game/ui/NewWeaponLabel.h"

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {
// Looks a template up by name and throws when it is absent, so a misspelt or removed asset ends
// the test with the name in the message instead of a null dereference later.
const engine::Template& TemplateNamed(TestGame& game, std::string_view name) {
    const engine::Template* found = game.Assets().Find<engine::Template>(name);
    if (found == nullptr) {
        throw std::invalid_argument("no template named " + std::string(name));
    }
    return *found;
}

// A copy of a template that stays inactive (its creation step has not run) until it is activated.
engine::SceneObject& InstantiateInactive(engine::World& world, const engine::Template& original,
                                         engine::Vec2 position) {
    // The holder is inactive, so the copy is made below an inactive parent and cannot wake up
    // while it is being instantiated.
    auto& holder = world.CreateObject("Holder", nullptr, false);
    engine::SceneObject& made = world.Instantiate(original, engine::Vec3{position}, 0.0f, &holder);
    // The copy's own flag has to go off before it leaves the holder: detached first, it would be
    // an active root and its creation step would run. It also has to leave before the holder is
    // destroyed, because children go with their parent.
    made.SetActive(false);
    made.GetTransform().SetParent(nullptr);
    world.Destroy(holder);
    return made;
}

// A table whose every burst rounds to no enemy at all, so runs stay quiet.
game::EnemyData QuietEnemies() {
    // The table holds one entry rather than none, so code that picks an enemy from it still finds
    // one.
    game::EnemyData quiet;
    quiet.data.push_back({"Angel", 1, 0.0f, 0.0f, 0.0f, false});
    return quiet;
}
} // namespace

// The input source is registered first because BuildHud already announces a gamepad through it.
// BuildStage comes last because it copies pointers that BuildHud and BuildMenus set; run earlier,
// it would hand null cameras, labels and menus to the stage's components.
RoundFixture::RoundFixture(Options options) {
    auto systems = engine::PresentationSystems::AddTo(World(), static_cast<int>(kScreenSize.x),
                                                      static_cast<int>(kScreenSize.y), std::nullopt);
    systems.input.AddSource(m_input);
    BuildManager(options);
    BuildHud();
    BuildMenus();
    BuildStage(options);
}

RoundFixture::~RoundFixture() = default;

// Creates the object inactive. The caller adds components, fills in their fields and then calls
// SetActive(true); an object for which that call is left out, such as a menu or a mist, stays off.
engine::SceneObject& RoundFixture::AddObject(std::string name, engine::SceneObject* parent) {
    return World().CreateObject(std::move(name), parent, false);
}

void RoundFixture::BuildManager(const Options& options) {
    // The table is copied into a member because the manager keeps only its address, which must
    // stay valid after the options are gone.
    m_enemies = options.enemies.value_or(QuietEnemies());
    m_bosses.data = options.bosses;
    // This is a copy of the asset, so the boss pools appended below belong to this fixture alone
    // and the loaded asset keeps its own list.
    m_pools = *m_game.Assets().Find<game::ObjectPoolData>("ObjectPoolData");
    if (!options.bosses.empty()) {
        // A single template serves every boss in the options; only the pool names differ. With no
        // bosses, neither the template nor any extra pool is made.
        const engine::Template& boss = m_game.Assets().AddTemplate("TestBoss", engine::Json::parse(R"({
            "name": "TestBoss", "tag": "DamageableEntity", "layer": "Enemy",
            "components": [{"type": "Rigidbody2D", "m_kinematic": true},
                           {"type": "CircleCollider", "m_radius": 0.5},
                           {"type": "DamageableEntity", "m_maxHealth": 10}]})"));
        for (const auto& entry : options.bosses) {
            m_pools.data.push_back({"Boss_" + entry.m_name, &boss});
        }
    }

    // The manager, save, sounds and music share one object and are linked to each other while it
    // is still inactive.
    auto& object = AddObject("GameManager");
    m_manager = &object.AddComponent<game::GameManager>();
    auto& save = object.AddComponent<game::SaveData>();
    auto& sounds = object.AddComponent<game::SFXManager>();
    sounds.m_sfxData = m_game.Assets().Find<game::SFXData>("SFXData");
    sounds.m_sfxItemPrefab = &TemplateNamed(m_game, "SFXItem");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.m_loop = true;
    auto& music = object.AddComponent<game::BGMManager>();
    music.m_bgmData = m_game.Assets().Find<game::BGMData>("BGMData");
    music.m_audioSource = &source;
    m_manager->m_saveData = &save;
    m_manager->m_sfxManager = &sounds;
    m_manager->m_bgmManager = &music;
    m_manager->m_weaponData = m_game.Assets().Find<game::WeaponData>("WeaponData");
    m_manager->m_stageData = m_game.Assets().Find<game::StageData>("StageData");
    m_manager->m_enemyData = &m_enemies;
    m_manager->m_bossData = &m_bosses;
    object.SetActive(true);
    // Only the objects made so far get their start steps here. The stage does not exist yet, so
    // its own start is left for the first frame.
    World().RunStartSteps();
    // Set after the manager's start steps and before the stage is built, so the stage's first run
    // already sees the chosen mode.
    m_manager->m_sessionConfig.m_hardMode = options.hardMode;
}

// Creates both cameras, the sticks and the HUD parts, and stores pointers to those that BuildStage
// or the tests need later.
void RoundFixture::BuildHud() {
    auto& stageCamera = AddObject("StageCamera");
    stageCamera.SetTag("MainCamera");
    stageCamera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    m_stageCamera = &stageCamera.AddComponent<engine::Camera>();
    stageCamera.SetActive(true);

    auto& hudCamera = AddObject("HudCamera");
    hudCamera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    m_hudCamera = &hudCamera.AddComponent<engine::Camera>();
    m_hudCamera->m_depth = 1.0f;
    hudCamera.SetActive(true);

    // The sticks the player and the crosshair read, worked here by the injected gamepad.
    auto& moveStick = AddObject("Move Joystick");
    // The axis names tie each stick to the input the game reads: this one feeds "Horizontal" and
    // "Vertical", the fire stick "Mouse X", "Mouse Y" and the "Fire" button.
    auto& move = moveStick.AddComponent<engine::FixedJoystick>();
    move.m_horizontalAxis = "Horizontal";
    move.m_verticalAxis = "Vertical";
    auto& fireStick = AddObject("Fire Joystick");
    auto& aim = fireStick.AddComponent<engine::FixedJoystick>();
    aim.m_horizontalAxis = "Mouse X";
    aim.m_verticalAxis = "Mouse Y";
    aim.m_fireButton = "Fire";
    fireStick.AddComponent<game::ButtonListener>();
    moveStick.SetActive(true);
    fireStick.SetActive(true);
    // Gamepad events a test injects must carry this same id to come from the pad announced here.
    m_input.GamepadAdded(kPad);

    m_crosshair = &AddObject("Crosshair");
    m_compass = &AddObject("Compass");
    auto& ring = AddObject("CooldownRing");
    m_cooldownRing = &ring.AddComponent<engine::Image>();
    auto& score = AddObject("Score");
    m_scoreText = &score.AddComponent<engine::Text>();

    auto& bar = AddObject("BossBar");
    m_bossBar = &bar.AddComponent<game::HealthBar>();
    m_bossBar->m_bossName = &AddObject("Name", &bar).AddComponent<engine::Text>();
    m_bossBar->m_bar = &AddObject("Fill", &bar).AddComponent<engine::Image>();
    m_bossBar->m_damageBar = &AddObject("Damage", &bar).AddComponent<engine::Image>();
    // The parts are switched on one by one because AddObject made each of them inactive;
    // activating the bar alone would leave them hidden. They become active in the hierarchy only
    // when the bar itself does, below.
    for (engine::SceneObject* child : bar.GetTransform().Children()) {
        child->SetActive(true);
    }

    auto& label = AddObject("NewWeaponLabel");
    m_weaponLabelText = &label.AddComponent<engine::Text>();
    m_weaponLabel = &label.AddComponent<game::NewWeaponLabel>();
    m_weaponLabel->m_text = m_weaponLabelText;

    for (engine::SceneObject* item : {m_crosshair, m_compass, &ring, &score, &bar, &label}) {
        item->SetActive(true);
    }
}

// Builds the pause, game-over and win screens and leaves their root objects inactive, so a test
// can tell that the game opened one.
void RoundFixture::BuildMenus() {
    m_pauseMenu = &AddObject("PauseMenu");

    auto& gameOver = AddObject("GameOverMenu");
    m_gameOverMenu = &gameOver.AddComponent<game::GameOverMenu>();
    // Each label is switched on itself but sits below an inactive parent, so it appears as soon as
    // that parent is activated. The weapon name needs two steps: both the menu and its "NewWeapon"
    // object must be on.
    auto text = [&](const char* name, engine::SceneObject& parent) -> engine::Text& {
        auto& child = AddObject(name, &parent);
        child.SetActive(true);
        return child.AddComponent<engine::Text>();
    };
    m_gameOverMenu->m_titleLabel = &text("Title", gameOver);
    // Green for normal mode and magenta for hard mode are far enough apart for a test to tell
    // which one the title took.
    m_gameOverMenu->m_titleNormalModeColor = {0.0f, 1.0f, 0.0f, 1.0f};
    m_gameOverMenu->m_titleHardModeColor = {1.0f, 0.0f, 1.0f, 1.0f};
    m_gameOverMenu->m_scoreDisplay = &text("Score", gameOver);
    m_gameOverMenu->m_hiScoreDisplay = &text("Best", gameOver);
    auto& gameOverUnlock = AddObject("NewWeapon", &gameOver);
    m_gameOverMenu->m_NewWeaponDisplay = &gameOverUnlock;
    m_gameOverMenu->m_unlockedWeaponLabel = &text("Name", gameOverUnlock);

    auto& win = AddObject("GameWinMenu");
    m_winMenu = &win.AddComponent<game::GameWinMenu>();
    m_winMenu->m_titleLabel = &text("Title", win);
    auto& winUnlock = AddObject("NewWeapon", &win);
    m_winMenu->m_NewWeaponDisplay = &winUnlock;
    m_winMenu->m_unlockedWeaponLabel = &text("Name", winUnlock);
}

// Counts by the "flashing" parameter of each portal's animator, so it reflects the state the game
// has set, not what is drawn.
int RoundFixture::FlashingPortals() const {
    return static_cast<int>(std::count_if(m_portals.begin(), m_portals.end(), [](const game::Portal* portal) {
        return portal->m_flashAnimator->GetBool("flashing");
    }));
}

// Places portals, mist, win zone and player, then fills in the stage's components and activates it
// as the very last step.
void RoundFixture::BuildStage(const Options& options) {
    engine::World& world = World();
    const engine::Template& portal = TemplateNamed(m_game, "Portal");
    // There is one portal more than there are levels: 3 levels give 4 portals.
    const auto portals = static_cast<size_t>(options.levels + 1);
    for (size_t i = 0; i < portals; ++i) {
        // Portals stand at x = -10, 20, 50, 80 and so on. Portal i is 2 units inside the left and
        // top edges of level i's rectangle; for level 1, x runs from 18 to 42 and the portal is at
        // 20. The last one lies beyond the last rectangle. With startLevel 0, portals 0 and 1 are
        // active and the others are not.
        const engine::Vec2 at{30.0f * static_cast<float>(i) - 10.0f, 6.0f};
        // Portals 0 to the starting level + 1 are open, as a scene starting at that level has them.
        engine::SceneObject& made = static_cast<int32_t>(i) <= options.startLevel + 1
                                        ? world.Instantiate(portal, engine::Vec3{at}, 0.0f, nullptr)
                                        : InstantiateInactive(world, portal, at);
        m_portals.push_back(made.GetComponent<game::Portal>());
    }
    // One mist lies between each pair of neighbouring levels, so 3 levels give 2 and a single
    // level gives none.
    for (int i = 0; i + 1 < options.levels; ++i) {
        m_mist.push_back(&AddObject("Mist" + std::to_string(i)));
    }
    // The win zone goes to the middle of the last rectangle: with 3 levels its corners are (48,
    // -8) and (72, 8), which puts the zone at (60, 0).
    const int last = options.levels - 1;
    m_winZone = &world.Instantiate(TemplateNamed(m_game, "WinZone"),
                                   engine::Vec3{(LevelLow(last) + LevelHigh(last)) * 0.5f}, 0.0f, nullptr);
    // This inactive copy is what the scene receives as m_playerPre. Player() returns the scene's
    // m_player instead.
    engine::SceneObject& player = InstantiateInactive(world, TemplateNamed(m_game, "Player"), {});

    auto& stage = AddObject("Stage");
    stage.AddComponent<game::ObjectPooler>().m_data = &m_pools;
    m_scene = &stage.AddComponent<game::GameSceneManager>();
    game::GameSceneManager& scene = *m_scene;
    m_spawner = &stage.AddComponent<game::StageSpawner>();
    game::StageSpawner& spawner = *m_spawner;
    auto& screens = stage.AddComponent<game::StageScreens>();
    auto& hud = stage.AddComponent<game::StageHud>();
    scene.m_stageIndex = options.stageIndex;
    // The two lists are parallel: entry n of each holds opposite corners of level n's rectangle,
    // so they must grow together.
    for (int level = 0; level < options.levels; ++level) {
        scene.m_boxSpawnBoundsBottomLeft.push_back(LevelLow(level));
        scene.m_boxSpawnBoundsTopRight.push_back(LevelHigh(level));
    }
    for (engine::SceneObject* mist : m_mist) {
        scene.m_mist.emplace_back(mist);
    }
    for (game::Portal* listed : m_portals) {
        scene.m_portals.emplace_back(listed);
    }
    spawner.m_winZone = m_winZone;
    spawner.m_boxPrefab = &TemplateNamed(m_game, "Box");
    spawner.m_boxSpawnSafeDistance = options.boxSafeDistance;
    spawner.m_bossSpawnSafeDistance = options.bossSafeDistance;
    scene.m_bossSpawnThreshold = options.bossThreshold;
    spawner.m_baseSpawnInterval = options.baseSpawnInterval;
    spawner.m_levelSpawnIntervalMultiplier = options.levelSpawnIntervalMultiplier;
    hud.m_UICamera = m_hudCamera;
    hud.m_cameraTransform = &m_stageCamera->GetObject();
    hud.m_crosshair = m_crosshair;
    hud.m_compass = m_compass;
    hud.m_coolDownIndicator = m_cooldownRing;
    hud.m_scoreCounter = m_scoreText;
    spawner.m_bossBar = m_bossBar;
    hud.m_newWeaponLabel = m_weaponLabel;
    screens.m_pauseMenu = m_pauseMenu;
    screens.m_gameOverMenu = &m_gameOverMenu->GetObject();
    screens.m_gameWinMenu = &m_winMenu->GetObject();
    scene.m_playerPre = &player;
    // Must be the same startLevel that decided above which portals are active, or the scene and
    // its portals would disagree.
    scene.m_level = options.startLevel;
    // Activation wakes the components, so every reference above has to be in place by now.
    stage.SetActive(true);
}

// Follows the scene's current pointer on each call, which must not be null. Call it again rather
// than keep the reference if the scene may have replaced its player.
game::Player& RoundFixture::Player() {
    return *m_scene->m_player;
}

// Returns the manager's loaded save itself, so a change through the reference is seen by the game
// at once.
game::SaveData::Save& RoundFixture::Save() {
    return m_manager->m_saveData->m_loadedSave;
}

// Recognises a box by its Pickup component and looks at root objects only; a pickup parented to
// something else is not listed. Objects waiting to be destroyed are still in the world, hence the
// extra check.
std::vector<engine::SceneObject*> RoundFixture::Boxes() {
    std::vector<engine::SceneObject*> boxes;
    for (engine::SceneObject* root : World().RootObjects()) {
        if (root->GetComponent<game::Pickup>() != nullptr && !root->IsDestroyPending()) {
            boxes.push_back(root);
        }
    }
    return boxes;
}

// An unknown pool name gives 0, the same as a pool with nothing active. Empty entries are tested
// before use, since a pooled instance may be gone.
int RoundFixture::ActiveCount(std::string_view poolName) const {
    int count = 0;
    for (const auto& pool : game::ObjectPooler::Of(World()).m_pooler->m_pools) {
        if (pool.m_name == poolName) {
            for (const auto& instance : pool.m_pool) {
                count += instance && instance->GetObject().IsActiveInHierarchy() ? 1 : 0;
            }
        }
    }
    return count;
}

// The damage equals the health left at this moment, so one hit is enough even after earlier ones.
// The position passed with it is one unit to the right of the body.
void RoundFixture::KillPlayer() {
    game::Player& player = Player();
    player.Damage(player.m_health, player.BodyPosition() + engine::Vec2{1.0f, 0.0f}, false);
}

} // namespace testing_support
