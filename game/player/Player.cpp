/*
 * Drives the player's character: movement from the joystick in FixedUpdate, aiming and firing in
 * Update, and health with its row of icons. Two timers hold off harm: InbinsibleTimeCount after an
 * enemy's touch, and m_assistGraceLeft, which blocks all damage and makes the body blink. Weapons
 * come from the manager's table; RefreshAvailableWeapons lists the unlocked ones, and AttachWeapon
 * replaces the held object under the pivot. RefreshAvailableWeapons has to run before
 * EquipRandomAvailableWeapon can find anything to draw from.
 */
#include "game/player/Player.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioServices.h"
#include "game/core/CodeNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/SaveData.h"
#include "game/player/ButtonListener.h"
#include "game/player/Weapon.h"

#include <algorithm>

namespace game {

namespace {
constexpr engine::Color kLifeLost{1.0f, 1.0f, 1.0f, 0.2f};
const std::string kEquipSound = DeclareCodeName(NameTable::Sound, "Relive");

// A missing object or component is logged once here and comes back as null, so each use of the
// control has to check for it.
template <class T> T* FindInScene(engine::World& world, std::string_view name) {
    engine::SceneObject* object = world.Find(name);
    T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        engine::Log::Error("Player: no scene object named \"{}\" with its control; that control does nothing",
                           name);
    }
    return found;
}
} // namespace

void Player::DeclareFields(engine::ComponentFields<Player>& fields) {
    fields.Field("m_weaponPivot", &Player::m_weaponPivot).Field("LifeIconList", &Player::LifeIconList);
}

void Player::DeclareActions(engine::ComponentActions<Player>& actions) {
    actions.Action("LifeRecovery", &Player::LifeRecovery);
}

void Player::OnCreate() {
    DamageableEntity::OnCreate();
    m_lifeIconColors.assign(static_cast<size_t>(std::max(m_maxHealth, 0)), engine::Color::White());
    ShowLifeIcons();
    if (const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get()) {
        m_weaponData = manager->m_weaponData;
    }
    joystick = FindInScene<engine::FixedJoystick>(GetWorld(), kMoveJoystickName);
    fireButton = FindInScene<ButtonListener>(GetWorld(), kFireJoystickName);
}

void Player::OnEnable() {
    DamageableEntity::OnEnable();
    // Extra lives raise the cap as well as the health, so LifeRecovery can refill them. With
    // m_maxHealth 3 and 2 extra lives, both become 5 and five icon colors are made.
    m_health = m_currentMaxHealth =
        std::max(m_maxHealth, 0) + GameSettings::Of(GetWorld()).m_assistExtraLives;
    m_lifeIconColors.assign(static_cast<size_t>(m_currentMaxHealth), engine::Color::White());
    m_assistGraceLeft = 0.0f;
    // The blink may have left the body hidden when the object was last disabled.
    if (engine::SpriteRenderer* body = BodySprite()) {
        body->SetEnabled(true);
    }
    LifeIconReload();
}

void Player::Update() {
    DamageableEntity::Update();
    const engine::Time& time = GetWorld().GetTime();
    const RoundState* round = GameScene(GetWorld());
    // Paused, a held or newly pressed fire button shoots nothing: a shot would hang frozen in the
    // air, with its sound, flash and shake, until the game goes on.
    const bool paused = time.TimeScale() == 0.0f || (round != nullptr && round->IsPaused());
    // Aimed first, so a shot flies at the crosshair of this frame, not of the one before.
    if (round != nullptr) {
        if (const engine::SceneObject* crosshair = round->Crosshair()) {
            Aim(crosshair->GetTransform().Position().XY());
        }
    }
    if (ButtonListener* button = fireButton.Get(); button != nullptr && button->isFire && !paused) {
        if (Weapon* weapon = m_weapon.Get()) {
            weapon->Fire();
        }
    }
    // Runs down only while time moves, so a pause does not use up the protection.
    if (InbinsibleTimeCount > 0.0f && time.TimeScale() != 0.0f) {
        InbinsibleTimeCount -= time.DeltaTime();
    }
    RunAssistGrace(time);
}

// Counts the grace down and blinks the body. The frame in which the time runs out still reaches
// the code below, which shows the body again; later frames return at once.
void Player::RunAssistGrace(const engine::Time& time) {
    if (m_assistGraceLeft <= 0.0f) {
        return;
    }
    if (time.TimeScale() != 0.0f) {
        m_assistGraceLeft -= time.DeltaTime();
    }
    if (engine::SpriteRenderer* body = BodySprite()) {
        // The time left is cut into slices of kGraceBlinkTime, and the body is hidden in the odd
        // ones. If a slice were 0.1 s, 0.35 s left would give 3 and hide it, while 0.25 s would
        // give 2 and show it. At zero or less it is always shown.
        const bool hidden =
            m_assistGraceLeft > 0.0f && static_cast<int>(m_assistGraceLeft / kGraceBlinkTime) % 2 == 1;
        body->SetEnabled(!hidden);
    }
}

void Player::Damage(int32_t amount, engine::Vec2 source, bool launch) {
    if (m_assistGraceLeft > 0.0f) {
        return;
    }
    // Health is compared before and after, because the base class may take nothing off. Only a hit
    // that cost health and left the player alive starts the grace, and an assist setting of 0
    // starts none.
    const int32_t before = m_health;
    DamageableEntity::Damage(amount, source, launch);
    if (m_health < before && m_health > 0) {
        m_assistGraceLeft = GameSettings::Of(GetWorld()).m_assistInvulnerability;
    }
}

// The body mirrors toward the crosshair even with no weapon in hand; the pivot turns only for
// weapons with m_rotate set, and is put back to 0 for the others.
void Player::Aim(engine::Vec2 crosshair) {
    const engine::Vec2 position = GetTransform().Position().XY();
    const bool leftOfPlayer = crosshair.x < position.x;
    if (engine::SpriteRenderer* body = BodySprite()) {
        body->m_flipX = leftOfPlayer;
    }
    Weapon* weapon = m_weapon.Get();
    engine::SceneObject* pivot = m_weaponPivot.Get();
    if (weapon == nullptr || pivot == nullptr) {
        return;
    }
    const bool turns = weapon->m_rotate;
    pivot->GetTransform().SetRotation(turns ? Utils::Vector2ToDegrees(crosshair - position) : 0.0f);
    if (engine::SpriteRenderer* picture = weapon->m_spriteRenderer.Get()) {
        // A weapon turned past the vertical would be drawn upside down, so its picture is flipped
        // when it points left.
        picture->m_flipY = turns && leftOfPlayer;
    }
}

void Player::FixedUpdate() {
    const RoundState* round = GameScene(GetWorld());
    if ((round != nullptr && round->IsPaused()) || m_dead) {
        return;
    }
    const engine::FixedJoystick* stick = joystick.Get();
    // Without a stick the direction is zero, which also brings the animation's speed down to 0.
    m_moveDirection =
        stick != nullptr ? engine::Vec2{stick->Horizontal(), stick->Vertical()} : engine::Vec2{};
    if (m_rb != nullptr) {
        const float step = GetWorld().GetTime().DeltaTime();
        // Normalized, so a diagonal is no faster than a straight move and a light tilt moves at
        // full m_moveSpeed. How far the stick is tilted shows only in the animator's value below.
        m_rb->MovePosition(m_rb->Position() + m_moveDirection.Normalized() * m_moveSpeed * step);
    }
    if (engine::Animator* animator = BodyAnimator()) {
        animator->SetFloat("moveSpeed", m_moveDirection.Length());
    }
}

void Player::LifeIconReload() {
    for (size_t i = 0; i < m_lifeIconColors.size(); ++i) {
        // The first m_health icons are white and the rest faded: health 2 with a cap of 3 gives
        // white, white, faded.
        m_lifeIconColors[i] = static_cast<int32_t>(i) < m_health ? engine::Color::White() : kLifeLost;
    }
    ShowLifeIcons();
}

// The timer starts before the damage is dealt, so further touches are ignored until it has run
// out. Direct calls to Damage do not look at this timer, only at the grace.
void Player::OnEnemyContact(engine::Vec2 source, float invulnerability) {
    // A touch during the assist grace is no touch: it starts no contact invincibility either.
    if (InbinsibleTimeCount <= 0.0f && m_assistGraceLeft <= 0.0f) {
        InbinsibleTimeCount = invulnerability;
        Damage(1, source, false);
        // The cry is for a player who survived the touch; at zero health it is left out.
        if (m_health != 0 && !m_deathSFX.empty()) {
            // The hurt cry.
            const auto pick = GetWorld().GetRandom().Range(0, static_cast<int32_t>(m_deathSFX.size()));
            PlaySFX(GetWorld(), m_deathSFX[static_cast<size_t>(pick)]);
        }
    }
    LifeIconReload();
}

void Player::LifeRecovery(int32_t AddLife) {
    // Capped at the maximum with the extra lives counted in: at 4 of 5, gaining 3 gives 5.
    m_health = std::min(m_currentMaxHealth, m_health + AddLife);
    LifeIconReload();
}

void Player::ShowLifeIcons() {
    for (size_t i = 0; i < LifeIconList.size(); ++i) {
        if (engine::Image* icon = LifeIconList[i].Get()) {
            // Icons beyond the current maximum become transparent. With eight icons in the scene
            // and a maximum of 5, the last three vanish; lives beyond the number of icons are
            // simply not drawn.
            icon->m_color = i < m_lifeIconColors.size() ? m_lifeIconColors[i] : engine::Color::Clear();
        }
    }
}

void Player::OnDeath() {
    GetWorld().Channel().Publish(PlayerDied{});
}

// Rebuilt from nothing on each call, so it must run again after an unlock. Without a table or a
// save the list stays empty, and a random draw then keeps the held weapon.
void Player::RefreshAvailableWeapons() {
    m_availableWeaponIndices.clear();
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    const SaveData* save = manager != nullptr ? manager->m_saveData.Get() : nullptr;
    if (m_weaponData == nullptr || save == nullptr) {
        return;
    }
    // Starts at 1: entry 0 is never offered to the random draw, even when it is unlocked.
    for (size_t i = 1; i < m_weaponData->data.size(); ++i) {
        if (save->m_loadedSave.IsWeaponUnlocked(m_weaponData->data[i].m_name)) {
            m_availableWeaponIndices.push_back(static_cast<int32_t>(i));
        }
    }
}

void Player::EquipWeapon(int32_t index, bool playSFX) {
    AttachWeapon(index);
    if (playSFX) {
        PlaySFX(GetWorld(), kEquipSound);
    }
}

int32_t Player::EquipRandomAvailableWeapon() {
    // Drawing among the other weapons is the same as drawing again until the weapon differs, and ends.
    std::vector<int32_t> others;
    std::copy_if(m_availableWeaponIndices.begin(), m_availableWeaponIndices.end(), std::back_inserter(others),
                 [this](int32_t index) { return index != m_weaponIndex; });
    // Nothing to change to, so the weapon stays. This also holds when the single available weapon
    // is not the one in hand.
    if (m_availableWeaponIndices.size() <= 1 || others.empty()) {
        return m_weaponIndex;
    }
    // The upper bound is not drawn. With 1, 3 and 4 available and 3 in hand, the others are 1 and
    // 4, and the pick is 0 or 1.
    const int32_t pick = GetWorld().GetRandom().Range(0, static_cast<int32_t>(others.size()));
    AttachWeapon(others[static_cast<size_t>(pick)]);
    // Read back from the member, because AttachWeapon leaves it as it was when it refuses.
    return m_weaponIndex;
}

// Both refusals come before the held weapon is touched, so a bad index or a missing pivot leaves
// the player armed as before.
void Player::AttachWeapon(int32_t index) {
    if (m_weaponData == nullptr || index < 0 || static_cast<size_t>(index) >= m_weaponData->data.size()) {
        engine::Log::Error("Player: no weapon entry {} in the weapon table", index);
        return;
    }
    engine::SceneObject* pivot = m_weaponPivot.Get();
    if (pivot == nullptr) {
        engine::Log::Error("Player: no m_weaponPivot to hold weapon \"{}\"",
                           m_weaponData->data[static_cast<size_t>(index)].m_name);
        return;
    }
    if (Weapon* held = m_weapon.Get()) {
        // Deactivated at once, so that a volley still under way stops now, not at the end of the frame.
        held->GetObject().SetActive(false);
        GetWorld().Destroy(held->GetObject());
    }
    m_weaponIndex = index;
    const engine::Template& original = *m_weaponData->data[static_cast<size_t>(index)].m_prefab;
    // Placed like a child made in the pivot's space: the template's own position is its offset there.
    const engine::Transform& pivotPose = pivot->GetTransform();
    const engine::Vec3 offset = original.Root().position.value_or(engine::Vec3{});
    engine::SceneObject& copy =
        GetWorld().Instantiate(original, pivotPose.TransformPoint(offset), pivotPose.Rotation(), pivot);
    // Cleared so the weapon lies straight in the pivot; Aim turns the pivot, and the weapon
    // follows as its child.
    copy.GetTransform().SetLocalRotation(0.0f);
    m_weapon = copy.GetComponent<Weapon>();
    // The copy stays in the scene and m_weaponIndex already names it, but with m_weapon empty
    // neither firing nor aiming has anything to act on.
    if (!m_weapon) {
        engine::Log::Error("Player: weapon template \"{}\" has no Weapon component; it cannot fire",
                           original.Name());
    }
}

engine::Animator* Player::BodyAnimator() const {
    const engine::SceneObject* object = m_animator.Get();
    return object != nullptr ? object->GetComponent<engine::Animator>() : nullptr;
}

// Looked up at each call and null when the object or its renderer is missing, so callers check the
// result each time.
engine::SpriteRenderer* Player::BodySprite() const {
    const engine::SceneObject* object = m_spriteRenderer.Get();
    return object != nullptr ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace game
