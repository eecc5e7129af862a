#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/GameData.h"

#include <vector>

namespace engine {
class Animator;
class FixedJoystick;
class Image;
class SceneObject;
class SpriteRenderer;
class Time;
} // namespace engine

namespace game {

class ButtonListener;
class Weapon;

// The player character: a damageable entity whose health is its lives. It walks with the move stick,
// turns its weapon toward the crosshair and fires while the fire button is held, shows its lives as a
// row of icons, counts down the short invincibility after an enemy contact and, when it dies, starts
// the game over by telling the run of its death. The assist options add hearts at each round's start
// and a grace after every hit that costs a heart, during which all damage is ignored and the body
// blinks. It keeps the list of unlocked weapons a box can hand out and equips weapons by index or at
// random.
class Player : public DamageableEntity {
public:
    static constexpr std::string_view kMoveJoystickName = "Move Joystick";
    static constexpr std::string_view kFireJoystickName = "Fire Joystick";

    // The child that holds the equipped weapon and turns toward the crosshair.
    engine::Ref<engine::SceneObject> m_weaponPivot;
    // One icon per life, at least as many as a round's lives (m_maxHealth and the assist's extra
    // hearts); icons beyond them stay hidden.
    std::vector<engine::Ref<engine::Image>> LifeIconList;
    // Seconds of contact invincibility left; enemy contacts hurt only while it is 0 or less.
    float InbinsibleTimeCount = 0.0f;
    engine::Ref<Weapon> m_weapon;
    // The move stick's value at the last physics step.
    engine::Vec2 m_moveDirection;
    const WeaponData* m_weaponData = nullptr;
    // Weapon entries from 1 on that the save has unlocked, in table order: what a box can hand out.
    std::vector<int32_t> m_availableWeaponIndices;
    int32_t m_weaponIndex = 0;
    engine::Ref<engine::FixedJoystick> joystick;
    engine::Ref<ButtonListener> fireButton;
    // The colour of each life, one per life of the round (opaque: a life left, dimmed: a life
    // lost); the icons of LifeIconList show them.
    std::vector<engine::Color> m_lifeIconColors;
    // Seconds left of the assist grace (GameSettings::m_assistInvulnerability) after the last hit that
    // cost a heart; runs down in game time.
    float m_assistGraceLeft = 0.0f;

    // How long each blink of the body lasts (shown, then hidden) during the assist grace.
    static constexpr float kGraceBlinkTime = 0.08f;

    static void DeclareFields(engine::ComponentFields<Player>& fields);
    static void DeclareActions(engine::ComponentActions<Player>& actions);

    void Update() override;
    void OnCreate() override;
    // Back with full health (each new run), the assist's extra hearts included: the icons show it at
    // once.
    void OnEnable() override;
    void FixedUpdate() override;
    // Ignored during the assist grace; a hit that costs a heart and leaves one starts the grace.
    void Damage(int32_t amount, engine::Vec2 source, bool launch) override;

    // Redraws the life icons from the current health.
    void LifeIconReload();
    // Loses a life to an enemy's touch unless still invincible from the last one, then starts the
    // invincibility and cries out; the icons show the lives either way.
    void OnEnemyContact(engine::Vec2 source, float invulnerability) override;
    void ShowHealth() override { LifeIconReload(); }
    // Adds lives, never above the round's lives (m_currentMaxHealth: m_maxHealth and the extra hearts).
    void LifeRecovery(int32_t AddLife);
    // Rebuilds m_availableWeaponIndices from the save.
    void RefreshAvailableWeapons();
    // Replaces the held weapon with entry index of the weapon table; playSFX plays "Relive".
    void EquipWeapon(int32_t index, bool playSFX);
    // Replaces the held weapon with another unlocked one drawn at random and returns the index held
    // afterwards; with fewer than two unlocked weapons besides the first nothing changes. It plays no
    // sound: its caller plays the box's.
    int32_t EquipRandomAvailableWeapon();

protected:
    void OnDeath() override;

private:
    void ShowLifeIcons();
    // Runs the assist grace down and blinks the body meanwhile.
    void RunAssistGrace(const engine::Time& time);
    // Faces the crosshair: the body looks toward it and the weapon points at it.
    void Aim(engine::Vec2 crosshair);
    // Destroys the held weapon and makes a copy of entry index under the weapon pivot.
    void AttachWeapon(int32_t index);
    engine::Animator* BodyAnimator() const;
    engine::SpriteRenderer* BodySprite() const;
};

} // namespace game
