#include "game/autoplay/AutoplayBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "game/bosses/BossSnowman.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/Laser.h"
#include "game/combat/Projectile.h"
#include "game/core/GameServices.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RoundState.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace game {

namespace {
// A boss is fought from about this far: far enough for its streams and spirals to open gaps, near
// enough to keep it in sight (out of sight it calls minions, leaps or marks the player).
constexpr float kBossDistance = 7.0f;
// Shots that will pass closest within this many seconds are dodged, the sooner the harder.
constexpr float kShotHorizon = 0.8f;
// A shot whose line passes the player closer than this is dodged.
constexpr float kShotDodgeWidth = 1.2f;
constexpr float kShotAvoidWeight = 2.5f;
// Where the pushes above would still lead into a shot, the bot looks ahead instead: it tries a fan of
// directions at its full speed and takes the one whose path passes the shots widest over the next
// moments, the nearest moments counting most.
constexpr int kLookAheadDirections = 16;
constexpr int kLookAheadSteps = 6;
constexpr float kLookAheadStep = 0.1f;
// Among paths about as safe, the one nearest to where the bot meant to go wins by up to this much.
constexpr float kIntentWeight = 0.05f;
// A shot nearer than this to the player's path counts as a near miss, worse the nearer.
constexpr float kNearMiss = 0.9f;
// An enemy's or a boss's body nearer than this to the player's path counts as a near miss.
constexpr float kEnemyReach = 1.3f;
constexpr float kBossReach = 1.8f;
// A moment inside a beam's or a charge's lane counts as this much of a near miss.
constexpr float kLaneRisk = 1.0f;
// The bot aims at the boss rather than at an enemy less than this much nearer.
constexpr float kBossAimPreference = 4.0f;
// Only shots this near can reach the player within the look-ahead.
constexpr float kLookAheadReach = 6.0f;
// A charging boss's line is left by this much on either side; a leap's marker by this radius.
constexpr float kChargeLaneWidth = 3.0f;
constexpr float kLandingKeepAway = 5.0f;
// A charge runs until a wall or a bound, at most the arena's length.
constexpr float kChargeLaneLength = 40.0f;
constexpr float kBossDodgeWeight = 3.0f;
// A warned laser's line is left by this much on either side.
constexpr float kLaserLaneWidth = 1.5f;
constexpr float kEnemyKeepAway = 2.0f;
// The level's open ground is its box rectangle; the bot keeps this far inside it while it can, since a
// boss's beams and charges end in walls in bursts of bullets, and a player against a wall has nowhere
// to step aside.
constexpr float kEdgeMargin = 3.0f;
constexpr float kEdgeWeight = 2.0f;
// A path corner nearer than this counts as reached: the bot heads for the next one.
constexpr float kCornerReached = 0.3f;
// Frames the bot keeps circling one way after turning round at an edge.
constexpr int kCircleTurnFrames = 90;
constexpr float kEnemyAvoidWeight = 1.5f;
// The stuck check: moved less than this in that many frames while pushing the stick.
constexpr float kStuckDistance = 0.3f;
constexpr int kStuckFrames = 30;
constexpr int kSidestepFrames = 45;
// A novice's aim is off by up to this many degrees either way, a new error every so many frames.
constexpr float kNoviceAimError = 25.0f;
constexpr int kNoviceAimFrames = 20;
// Frames to let the game-over screen settle before pressing its selected button.
constexpr int kRetryDelayFrames = 120;
// Frames the bot looks at a menu screen before pressing its selected button.
constexpr int kMenuPressFrames = 45;

bool IsThreatPool(std::string_view name) {
    return name.starts_with("Enemy_") || name.starts_with("Boss_");
}

template <class Visit> void ForEachActiveInstance(engine::World& world, Visit visit) {
    const ObjectPooler* pooler = ObjectPooler::Of(world).m_pooler.Get();
    if (pooler == nullptr) {
        return;
    }
    for (const ObjectPooler::ObjectPool& pool : pooler->m_pools) {
        for (const auto& instance : pool.m_pool) {
            if (const PoolableObject* alive = instance.Get();
                alive != nullptr && alive->GetObject().IsActiveInHierarchy()) {
                visit(pool, *alive);
            }
        }
    }
}
} // namespace

AutoplayBot::AutoplayBot(uint32_t seed, Skill skill)
    : m_input(std::make_unique<engine::InjectedInput>()), m_random(seed), m_skill(skill) {}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Attach(engine::World& world) {
    if (m_attached) {
        return;
    }
    if (engine::InputSystem* input = world.GetSystem<engine::InputSystem>()) {
        input->AddSource(*m_input);
        m_input->GamepadAdded(kPadId);
        m_attached = true;
    }
}

void AutoplayBot::BeginFrame(engine::World& world) {
    Attach(world);
    // Outside a stage the bot presses through the menus: no stage is then a normal case.
    const RoundState* scene = LoadedStage(world);
    const engine::SceneObject* playerObject = scene != nullptr ? scene->PlayerObject() : nullptr;
    const Player* player = playerObject != nullptr ? playerObject->GetComponent<Player>() : nullptr;
    if (scene == nullptr || player == nullptr) {
        ReleaseAll();
        if (scene == nullptr) {
            PressThroughMenus(world);
        }
        return;
    }
    m_menuFrames = 0;
    if (scene->IsGameOver() || !player->GetObject().IsActiveInHierarchy() || player->m_dead) {
        ReleaseAll();
        RetryAfterGameOver(*scene);
        return;
    }
    m_gameOverFrames = 0;
    if (scene->IsPaused()) {
        ReleaseAll();
        return;
    }
    const engine::Vec2 at = player->GetTransform().Position().XY();
    Drive(MoveDirection(*scene, *player), Aim(world, at), at);
}

engine::Vec2 AutoplayBot::MoveDirection(const RoundState& scene, const Player& player) {
    engine::World& world = scene.GetWorld();
    const engine::Vec2 at = player.GetTransform().Position().XY();
    engine::Vec2 wanted;
    if (const engine::SceneObject* target = scene.Target();
        target != nullptr && target->IsActiveInHierarchy()) {
        const engine::Vec2 toTarget = target->GetTransform().Position().XY() - at;
        const bool boss = scene.BossActive() && target->GetComponent<Enemy>() != nullptr;
        if (boss && !InSight(scene.GetWorld(), at, target->GetTransform().Position().XY())) {
            // Out of sight a boss calls minions, leaps or marks the player: get it back in sight.
            wanted = Toward(scene.GetWorld(), at, target->GetTransform().Position().XY());
        } else if (boss) {
            // Circle the boss at a distance: out when too close, in when too far, around otherwise.
            const float distance = toTarget.Length();
            const engine::Vec2 around = engine::Vec2{-toTarget.y, toTarget.x}.Normalized() * m_circleSign;
            if (m_circleTurnFrames > 0) {
                --m_circleTurnFrames;
            } else if (EdgePush(scene, at + around * kEdgeMargin).SquaredLength() > 0.0f) {
                // Circling into an edge: go round the other way.
                m_circleSign = -m_circleSign;
                m_circleTurnFrames = kCircleTurnFrames;
            }
            wanted = around + toTarget.Normalized() * ((distance - kBossDistance) * 0.5f);
        } else {
            wanted = Toward(scene.GetWorld(), at, target->GetTransform().Position().XY());
        }
    }
    if (m_skill == Skill::Novice) {
        return Unstick(wanted.Length() > 1.0f ? wanted.Normalized() : wanted, at);
    }
    std::vector<Threat> threats = EnemyShots(world);
    std::vector<Lane> lanes = LaserLanes(world);
    const std::vector<Lane> charge = ChargeLanes(scene);
    lanes.insert(lanes.end(), charge.begin(), charge.end());
    engine::Vec2 push = AvoidShots(threats, at) + StepOffLanes(lanes, at);
    if (scene.BossActive()) {
        push += EdgePush(scene, at);
    }
    for (const Threat& enemy : Enemies(world)) {
        const engine::Vec2 away = at - enemy.position;
        const float distance = away.Length();
        if (distance < kEnemyKeepAway && distance > 1e-4f) {
            push += away.Normalized() * (kEnemyAvoidWeight * (1.0f - distance / kEnemyKeepAway));
        }
        threats.push_back(enemy);
    }
    const engine::Vec2 move = wanted + push;
    const engine::Vec2 steered = move.Length() > 1.0f ? move.Normalized() : move;
    return Unstick(LookAhead(threats, lanes, at, player.m_moveSpeed, steered), at);
}

engine::Vec2 AutoplayBot::Toward(engine::World& world, engine::Vec2 at, engine::Vec2 goal) {
    // Round the walls by the navigation mesh's shortest path, when the stage has one.
    const auto* navigation = world.GetSystem<engine::NavigationSystem>();
    if (navigation != nullptr && navigation->Mesh().IsBuilt()) {
        for (const engine::Vec2& corner : navigation->Mesh().FindPath(at, goal)) {
            if (engine::Vec2::Distance(corner, at) > kCornerReached) {
                return (corner - at).Normalized();
            }
        }
    }
    return (goal - at).Normalized();
}

engine::Vec2 AutoplayBot::EdgePush(const RoundState& scene, engine::Vec2 at) {
    const std::optional<RoundState::SpawnArea> area = scene.LevelSpawnArea(scene.Level());
    if (!area) {
        return {};
    }
    const engine::Vec2 low = area->bottomLeft;
    const engine::Vec2 high = area->topRight;
    // Inward, the harder the nearer the edge (and past it).
    auto inward = [](float fromLow, float fromHigh) {
        return kEdgeWeight *
               (std::max(0.0f, 1.0f - fromLow / kEdgeMargin) - std::max(0.0f, 1.0f - fromHigh / kEdgeMargin));
    };
    return {inward(at.x - low.x, high.x - at.x), inward(at.y - low.y, high.y - at.y)};
}

float AutoplayBot::PathRisk(const std::vector<Threat>& threats, const std::vector<Lane>& lanes,
                            engine::Vec2 at, engine::Vec2 velocity) {
    float risk = 0.0f;
    for (const Lane& lane : lanes) {
        for (int step = 1; step <= kLookAheadSteps; ++step) {
            if (OffLane(lane, at + velocity * (kLookAheadStep * static_cast<float>(step)))) {
                risk += kLaneRisk / static_cast<float>(step);
            }
        }
    }
    for (const Threat& threat : threats) {
        for (int step = 1; step <= kLookAheadSteps; ++step) {
            const float when = kLookAheadStep * static_cast<float>(step);
            const float miss =
                engine::Vec2::Distance(at + velocity * when, threat.position + threat.velocity * when);
            if (miss < threat.reach) {
                risk += (1.0f - miss / threat.reach) / static_cast<float>(step);
            }
        }
    }
    return risk;
}

engine::Vec2 AutoplayBot::LookAhead(const std::vector<Threat>& threats, const std::vector<Lane>& lanes,
                                    engine::Vec2 at, float speed, engine::Vec2 steered) {
    std::vector<Threat> near;
    for (const Threat& threat : threats) {
        if (engine::Vec2::Distance(threat.position, at) < kLookAheadReach) {
            near.push_back(threat);
        }
    }
    // The player walks at full speed whenever the stick is off centre.
    auto velocityOf = [&](engine::Vec2 move) {
        return move.SquaredLength() > 1e-6f ? move.Normalized() * speed : engine::Vec2{};
    };
    const float steeredRisk = PathRisk(near, lanes, at, velocityOf(steered));
    if (steeredRisk <= 0.0f) {
        return steered;
    }
    engine::Vec2 best = steered;
    float bestScore = steeredRisk;
    const engine::Vec2 intent = steered.Length() > 1e-3f ? steered.Normalized() : engine::Vec2{};
    for (int k = 0; k <= kLookAheadDirections; ++k) {
        // The last candidate is standing still.
        const engine::Vec2 direction =
            k < kLookAheadDirections
                ? Utils::DegreesToVector2(360.0f * static_cast<float>(k) / kLookAheadDirections)
                : engine::Vec2{};
        const float score = PathRisk(near, lanes, at, velocityOf(direction)) +
                            kIntentWeight * (1.0f - engine::Vec2::Dot(direction, intent));
        if (score < bestScore) {
            bestScore = score;
            best = direction;
        }
    }
    return best;
}

engine::Vec2 AutoplayBot::AvoidShots(const std::vector<Threat>& shots, engine::Vec2 at) {
    engine::Vec2 push;
    for (const Threat& shot : shots) {
        const engine::Vec2 fromShot = at - shot.position;
        const float speedSquared = shot.velocity.SquaredLength();
        // When the shot passes closest, and how close.
        const float when =
            speedSquared > 1e-4f ? engine::Vec2::Dot(fromShot, shot.velocity) / speedSquared : 0.0f;
        if (when < 0.0f || when > kShotHorizon) {
            continue; // already past, or far off
        }
        engine::Vec2 offLine = fromShot - shot.velocity * when;
        const float miss = offLine.Length();
        if (miss > kShotDodgeWidth) {
            continue;
        }
        // Step off the shot's line, on the side the player already is.
        if (miss < 1e-3f) {
            offLine = {-shot.velocity.y, shot.velocity.x};
        }
        push += offLine.Normalized() *
                (kShotAvoidWeight * (1.0f - when / kShotHorizon) * (1.0f - 0.5f * miss / kShotDodgeWidth));
    }
    return push;
}

std::vector<AutoplayBot::Lane> AutoplayBot::LaserLanes(engine::World& world) {
    std::vector<Lane> lanes;
    ForEachActiveInstance(world, [&](const ObjectPooler::ObjectPool&, const PoolableObject& instance) {
        if (const auto* laser = dynamic_cast<const Laser*>(&instance)) {
            // Warning or firing, the beam runs from the laser along its facing up to the wall.
            lanes.push_back({laser->GetTransform().Position().XY(),
                             Utils::DegreesToVector2(laser->GetTransform().Rotation()),
                             laser->m_currentLength, kLaserLaneWidth});
        }
    });
    return lanes;
}

std::vector<AutoplayBot::Lane> AutoplayBot::ChargeLanes(const RoundState& scene) {
    const engine::SceneObject* target = scene.Target();
    const auto* charger =
        target != nullptr && scene.BossActive() ? target->GetComponent<BossSnowman>() : nullptr;
    if (charger == nullptr || charger->m_dead || charger->m_state == BossSnowman::UmbrellaState::Aiming) {
        return {};
    }
    if (const engine::SceneObject* marker = charger->m_target.Get()) {
        // A leap comes down on the marker.
        return {{marker->GetTransform().Position().XY(), {}, 0.0f, kLandingKeepAway}};
    }
    // Winding up or charging along its frozen aim.
    return {{charger->BodyPosition(), Utils::DegreesToVector2(charger->m_aimAngle), kChargeLaneLength,
             kChargeLaneWidth}};
}

std::optional<engine::Vec2> AutoplayBot::OffLane(const Lane& lane, engine::Vec2 point) {
    const engine::Vec2 fromStart = point - lane.from;
    const float ahead = engine::Vec2::Dot(fromStart, lane.direction);
    const engine::Vec2 off = fromStart - lane.direction * ahead;
    if (ahead < 0.0f || ahead > lane.length || off.Length() > lane.halfWidth) {
        return std::nullopt;
    }
    return off;
}

engine::Vec2 AutoplayBot::StepOffLanes(const std::vector<Lane>& lanes, engine::Vec2 at) {
    engine::Vec2 push;
    for (const Lane& lane : lanes) {
        if (std::optional<engine::Vec2> off = OffLane(lane, at)) {
            // Right on the line: either side will do.
            if (off->Length() < 1e-3f) {
                off = lane.direction.SquaredLength() > 0.0f
                          ? engine::Vec2{-lane.direction.y, lane.direction.x}
                          : engine::Vec2{1.0f, 0.0f};
            }
            push += off->Normalized() * kBossDodgeWeight;
        }
    }
    return push;
}

engine::Vec2 AutoplayBot::Unstick(engine::Vec2 wanted, engine::Vec2 at) {
    if (m_sidestepFrames > 0) {
        --m_sidestepFrames;
        return (wanted * 0.3f + m_sidestep).Normalized();
    }
    if (++m_framesSinceCheckpoint >= kStuckFrames) {
        const bool stuck =
            wanted.Length() > 0.5f && engine::Vec2::Distance(at, m_checkpoint) < kStuckDistance;
        m_checkpoint = at;
        m_framesSinceCheckpoint = 0;
        if (stuck) {
            const float side = m_random.Value() < 0.5f ? -1.0f : 1.0f;
            m_sidestep = engine::Vec2{-wanted.y, wanted.x}.Normalized() * side;
            m_sidestepFrames = kSidestepFrames;
        }
    }
    return wanted;
}

std::vector<AutoplayBot::Threat> AutoplayBot::EnemyShots(engine::World& world) {
    std::vector<Threat> shots;
    const RoundState* scene = LoadedStage(world);
    if (scene == nullptr) {
        return shots;
    }
    const CombatLayers layers = CombatLayers::Of(scene->GetWorld());
    ForEachActiveInstance(world, [&](const ObjectPooler::ObjectPool&, const PoolableObject& instance) {
        const auto* shot = dynamic_cast<const Projectile*>(&instance);
        const int layer = instance.GetObject().Layer();
        if (shot != nullptr && shot->m_rb != nullptr &&
            (layer == layers.enemyProjectile || layer == layers.neutralProjectile)) {
            shots.push_back(
                {instance.GetTransform().Position().XY(), shot->m_rb->Velocity(), kNearMiss, false});
        }
    });
    return shots;
}

std::vector<AutoplayBot::Threat> AutoplayBot::Enemies(engine::World& world) {
    std::vector<Threat> enemies;
    ForEachActiveInstance(world, [&](const ObjectPooler::ObjectPool& pool, const PoolableObject& instance) {
        const auto* entity = dynamic_cast<const DamageableEntity*>(&instance);
        if (IsThreatPool(pool.m_name) && entity != nullptr && !entity->m_dead) {
            const bool boss = pool.m_name.starts_with("Boss_");
            enemies.push_back({entity->BodyPosition(),
                               entity->m_rb != nullptr ? entity->m_rb->Velocity() : engine::Vec2{},
                               boss ? kBossReach : kEnemyReach, boss});
        }
    });
    return enemies;
}

bool AutoplayBot::InSight(engine::World& world, engine::Vec2 from, engine::Vec2 to) {
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const engine::Vec2 toTarget = to - from;
    const float distance = toTarget.Length();
    return distance < 1e-3f ||
           !physics.Raycast(from, toTarget / distance, distance, physics.LayerMask({"Wall", "Bound"}))
                .has_value();
}

std::optional<engine::Vec2> AutoplayBot::AimPoint(engine::World& world, engine::Vec2 from) {
    std::optional<engine::Vec2> nearest;
    const RoundState* scene = LoadedStage(world);
    if (scene == nullptr) {
        return nearest;
    }
    float best = std::numeric_limits<float>::infinity();
    for (const Threat& enemy : Enemies(world)) {
        const float distance = engine::Vec2::Distance(from, enemy.position);
        // The boss first, which ends the fight, unless an enemy comes much closer; shots at an enemy
        // behind a wall only hit the wall.
        const float rank = enemy.boss ? distance - kBossAimPreference : distance;
        if (distance < kFireRange && rank < best && InSight(scene->GetWorld(), from, enemy.position)) {
            best = rank;
            nearest = enemy.position;
        }
    }
    return nearest;
}

std::optional<engine::Vec2> AutoplayBot::Aim(engine::World& world, engine::Vec2 from) {
    const std::optional<engine::Vec2> aim = AimPoint(world, from);
    if (m_skill != Skill::Novice || !aim) {
        return aim;
    }
    if (--m_aimErrorFrames <= 0) {
        m_aimError = m_random.Range(-kNoviceAimError, kNoviceAimError);
        m_aimErrorFrames = kNoviceAimFrames;
    }
    const engine::Vec2 toAim = *aim - from;
    return from + Utils::DegreesToVector2(Utils::Vector2ToDegrees(toAim) + m_aimError) * toAim.Length();
}

void AutoplayBot::Drive(engine::Vec2 move, std::optional<engine::Vec2> aim, engine::Vec2 from) {
    // SDL's stick y grows downwards; the input map turns it around.
    m_input->GamepadAxis(kPadId, SDL_CONTROLLER_AXIS_LEFTX, move.x);
    m_input->GamepadAxis(kPadId, SDL_CONTROLLER_AXIS_LEFTY, -move.y);
    const engine::Vec2 aimDirection = aim ? (*aim - from).Normalized() : engine::Vec2{};
    m_input->GamepadAxis(kPadId, SDL_CONTROLLER_AXIS_RIGHTX, aimDirection.x);
    m_input->GamepadAxis(kPadId, SDL_CONTROLLER_AXIS_RIGHTY, -aimDirection.y);
    const bool fire = aim.has_value();
    if (fire != m_firing) {
        m_input->GamepadAxis(kPadId, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, fire ? 1.0f : 0.0f);
        m_firing = fire;
    }
}

void AutoplayBot::ReleaseAll() {
    if (!m_attached) {
        return;
    }
    Drive({}, std::nullopt, {});
}

void AutoplayBot::PressThroughMenus(engine::World& world) {
    // Outside a stage (the title and its menus) the selected button is pressed every so often, as a
    // player takes a moment to read each screen: the title's default leads into a stage.
    const engine::EventSystem* events = engine::EventSystem::Current(world);
    if (events == nullptr || !events->m_sendNavigationEvents ||
        events->CurrentSelectedGameObject() == nullptr) {
        m_menuFrames = 0;
        return;
    }
    if (++m_menuFrames == kMenuPressFrames) {
        m_input->GamepadButton(kPadId, SDL_CONTROLLER_BUTTON_A, true);
    } else if (m_menuFrames == kMenuPressFrames + 2) {
        m_input->GamepadButton(kPadId, SDL_CONTROLLER_BUTTON_A, false);
        m_menuFrames = 0;
    }
}

void AutoplayBot::RetryAfterGameOver(const RoundState& scene) {
    if (!scene.GameOverScreenShown()) {
        m_gameOverFrames = 0;
        return;
    }
    if (++m_gameOverFrames == kRetryDelayFrames) {
        m_input->GamepadButton(kPadId, SDL_CONTROLLER_BUTTON_A, true);
    } else if (m_gameOverFrames == kRetryDelayFrames + 2) {
        m_input->GamepadButton(kPadId, SDL_CONTROLLER_BUTTON_A, false);
        m_gameOverFrames = 0;
    }
}

} // namespace game
