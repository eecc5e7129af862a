#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vec.h"
#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class InjectedInput;
} // namespace engine

namespace game {

class RoundState;
class Player;

// A bot that plays a stage through the same input path as a person with a gamepad (--autoplay): the
// left stick moves, the right stick aims, the right trigger fires, A presses the selected button. Each
// frame it looks at the stage the way a player reads the screen and decides:
//   - where to go: toward what the compass points at (the box, the boss, the win zone), circling a
//     boss at a distance, stepping aside from shots that will pass close soon, out of a charging
//     boss's lane, off a warned laser's line, away from where a leaping boss lands and from enemies
//     close by, and sidestepping for a moment when a wall holds it up;
//   - where to aim: at the nearest enemy or boss, firing while one is in range;
//   - after a game over: retry with the screen's selected button;
//   - on the title and its menus: press the selected button, which leads into a stage.
// Its decisions are its own business: it draws from a random source of its own, so the game's random
// sequence is the same whether or not it plays. Inputs queued here arrive with the next frame, as a
// person's would.
class AutoplayBot final : public engine::WorldSystem {
public:
    // The instance id of the bot's gamepad; real pads get small ids from the platform.
    static constexpr int64_t kPadId = 0x7fff0001;
    // Enemies and bosses closer than this are aimed at and fired on.
    static constexpr float kFireRange = 11.0f;

    // How well the bot plays. A novice plays as a newcomer does, for measuring the first minutes: it
    // walks to the box and fights as the practised bot does, but dodges nothing (shots, beams,
    // charges, enemies close by) and its aim wanders off the target.
    enum class Skill { Practised, Novice };

    explicit AutoplayBot(uint32_t seed, Skill skill = Skill::Practised);
    ~AutoplayBot() override;

    void BeginFrame(engine::World& world) override;

    // The direction to move in this frame, length 0 to 1 (exposed for tests).
    engine::Vec2 MoveDirection(const RoundState& scene, const Player& player);
    // The point to aim at, when there is a threat in range and in sight.
    static std::optional<engine::Vec2> AimPoint(engine::World& world, engine::Vec2 from);

private:
    struct Threat {
        engine::Vec2 position;
        engine::Vec2 velocity;
        // Nearer than this to the player's path is a near miss.
        float reach = 0.0f;
        bool boss = false;
    };
    // Ground about to be swept: a beam's or a charge's line from from along direction up to length,
    // halfWidth either side, or with no direction a disc of radius halfWidth round from.
    struct Lane {
        engine::Vec2 from;
        engine::Vec2 direction;
        float length = 0.0f;
        float halfWidth = 0.0f;
    };

    void Attach(engine::World& world);
    void Drive(engine::Vec2 move, std::optional<engine::Vec2> aim, engine::Vec2 from);
    void ReleaseAll();
    // Where the bot aims this frame: the aim point, off by a novice's error.
    std::optional<engine::Vec2> Aim(engine::World& world, engine::Vec2 from);
    void RetryAfterGameOver(const RoundState& scene);
    void PressThroughMenus(engine::World& world);
    // How near the shots and enemies come to a player walking at velocity from at, over the next moments.
    static float PathRisk(const std::vector<Threat>& threats, const std::vector<Lane>& lanes, engine::Vec2 at,
                          engine::Vec2 velocity);
    // The steered direction, or where it runs into a threat the safest nearby direction.
    static engine::Vec2 LookAhead(const std::vector<Threat>& threats, const std::vector<Lane>& lanes,
                                  engine::Vec2 at, float speed, engine::Vec2 steered);
    static engine::Vec2 AvoidShots(const std::vector<Threat>& shots, engine::Vec2 at);
    // The lines of the lasers, warning or firing.
    static std::vector<Lane> LaserLanes(engine::World& world);
    // A charging boss's lane, or the spot where a leaping one will land.
    static std::vector<Lane> ChargeLanes(const RoundState& scene);
    // The way out of lane from point (of length 0 right on its line), or nothing when outside it.
    static std::optional<engine::Vec2> OffLane(const Lane& lane, engine::Vec2 point);
    // Out of every lane the player stands in, sideways, on the side it already is.
    static engine::Vec2 StepOffLanes(const std::vector<Lane>& lanes, engine::Vec2 at);
    // The way to walk from at toward goal, round the walls.
    static engine::Vec2 Toward(engine::World& world, engine::Vec2 at, engine::Vec2 goal);
    // Whether nothing that stops shots (walls, closed gates) stands between from and to.
    static bool InSight(engine::World& world, engine::Vec2 from, engine::Vec2 to);
    // Back toward the middle of the level's open ground when near its edge.
    static engine::Vec2 EdgePush(const RoundState& scene, engine::Vec2 at);
    static std::vector<Threat> EnemyShots(engine::World& world);
    static std::vector<Threat> Enemies(engine::World& world);
    // Sidesteps for a while when the player has hardly moved while trying to.
    engine::Vec2 Unstick(engine::Vec2 wanted, engine::Vec2 at);

    std::unique_ptr<engine::InjectedInput> m_input;
    bool m_attached = false;
    engine::Random m_random;
    Skill m_skill;
    // A novice's aim error in degrees, and the frames until it wanders elsewhere.
    float m_aimError = 0.0f;
    int m_aimErrorFrames = 0;
    // Where the player was when the stuck check last looked, and how long ago that was.
    engine::Vec2 m_checkpoint;
    int m_framesSinceCheckpoint = 0;
    engine::Vec2 m_sidestep;
    int m_sidestepFrames = 0;
    int m_gameOverFrames = 0;
    int m_menuFrames = 0;
    bool m_firing = false;
    // Which way round the boss the bot circles (1: anticlockwise), and for how long it keeps to it.
    float m_circleSign = 1.0f;
    int m_circleTurnFrames = 0;
};

} // namespace game
