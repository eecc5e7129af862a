/*
 * Sets up a player test stage in the order the player depends on: weapon table and save, input
 * bindings and sticks, crosshair and life icons, and finally the player from its template. Tests
 * then drive it through injected input and step frames, with the combat stage underneath supplying
 * the world, pools and scene controller.
 */
#include "tests/support/PlayerFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/persistence/SaveData.h"
#include "game/player/ButtonListener.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"

#include <stdexcept>

namespace testing_support {

PlayerFixture::PlayerFixture(std::vector<std::string> unlockedWeapons) {
    engine::World& world = World();
    game::GameManager& manager = m_combat.Manager();
    manager.m_weaponData = m_combat.Game().Assets().Find<game::WeaponData>("WeaponData");
    auto& save = manager.GetObject().AddComponent<game::SaveData>();
    save.m_loadedSave.m_unlockedWeapons = std::move(unlockedWeapons);
    manager.m_saveData = &save;

    // Each axis gets one key per direction: for "Horizontal", D is positive and A negative. The
    // names must match those the move stick is given below.
    auto bindAxis = [this](const char* name, SDL_Scancode positive, SDL_Scancode negative) {
        engine::InputMap::Axis& axis = m_inputMap.axes[name];
        axis.positive = {positive};
        axis.negative = {negative};
    };
    bindAxis("Horizontal", SDL_SCANCODE_D, SDL_SCANCODE_A);
    bindAxis("Vertical", SDL_SCANCODE_W, SDL_SCANCODE_S);
    m_inputMap.buttons["Fire"].mouse = {0};
    world.AddSystem<engine::InputSystem>(&m_inputMap).AddSource(m_input);

    // The sticks carry the names held in Player's own constants, and exist before the player is
    // instantiated.
    auto& move = world.CreateObject(std::string(game::Player::kMoveJoystickName))
                     .AddComponent<engine::FixedJoystick>();
    move.m_horizontalAxis = "Horizontal";
    move.m_verticalAxis = "Vertical";
    engine::SceneObject& fire = world.CreateObject(std::string(game::Player::kFireJoystickName));
    fire.AddComponent<engine::FixedJoystick>().m_fireButton = "Fire";
    fire.AddComponent<game::ButtonListener>();

    m_crosshair = &world.CreateObject("Crosshair");
    Scene().Hud()->m_crosshair = m_crosshair;
    for (int i = 0; i < kLifeIcons; ++i) {
        m_icons.push_back(&world.CreateObject("Life " + std::to_string(i)).AddComponent<engine::Image>());
    }

    // Built under an inactive holder, so that the icons are in place before its creation step.
    engine::SceneObject& holder = world.CreateObject("Holder", nullptr, false);
    const auto* original = m_combat.Game().Assets().Find<engine::Template>("Player");
    if (original == nullptr) {
        throw std::logic_error("the game has no \"Player\" template");
    }
    engine::SceneObject& object = world.Instantiate(*original, {}, 0.0f, &holder);
    m_player = object.GetComponent<game::Player>();
    for (engine::Image* icon : m_icons) {
        m_player->LifeIconList.emplace_back(icon);
    }
    // Activating the holder makes the player active in the hierarchy, now that its icon list is
    // filled.
    holder.SetActive(true);
    Scene().m_player = m_player;
    // The weapons are refreshed from the save set up above before entry 0 is equipped.
    m_player->RefreshAvailableWeapons();
    m_player->EquipWeapon(0, false);
    // Start steps run here, so a test gets a started player without having to advance a frame.
    world.RunStartSteps();
}

// Counts idle instances as well as active ones, so the number shows whether a pool grew or reused
// what it had. An unknown pool name gives 0.
size_t PlayerFixture::MadeCount(std::string_view poolName) const {
    for (const auto& pool : game::ObjectPooler::Of(World()).m_pooler->m_pools) {
        if (pool.m_name == poolName) {
            return pool.m_pool.size();
        }
    }
    return 0;
}

} // namespace testing_support
