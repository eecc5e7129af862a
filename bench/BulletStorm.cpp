/*
 * Plays the same storm of shots three ways, through the game's engine, straight on Box2D and over
 * flat arrays, and gathers times, memory and event counts for each. The runs share the constants,
 * FireRings and TargetPosition, so they launch the same shots at a target on the same path, and
 * RunTimer measures them alike. Each run builds its scene, then creates the timer, then repeats
 * one order per frame: fire the due rings, move target and shots, settle which shots ended. The
 * engine run works out its expiries at the end, while the other two count them as they happen.
 * LargestEventDifferencePercent then tells how far two runs drifted apart.
 */
#include "bench/BulletStorm.h"

#include "bench/FrameStats.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/Projectile.h"
#include "game/core/ObjectPooler.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <utility>
#include <vector>

namespace bench {

namespace {

// Serves as frame time and physics step at once, so that one frame is one step in all three runs.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArenaHalf = 20.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kTargetRadius = 0.4f;
constexpr float kTargetOrbit = 6.0f;
constexpr float kTargetTurnSeconds = 4.0f;
// The emitters stand between the target's orbit at 6 and the walls at 20, so shots fly both inward
// and outward.
constexpr float kEmitterRadius = 12.0f;
// A ring of 24 shots every 6 frames makes 10 rings, or 240 shots, per second and emitter.
constexpr int kFramesPerRing = 6;
constexpr int kShotsPerRing = 24;
constexpr float kRingTurnDegrees = 7.0f;
constexpr float kShotRadius = 0.08f;
// A shot gains 1.5 / 60 = 0.025 per step, so it goes from 3 to the cap of 6 in about 2 s and
// covers about 9 + 18 = 27 units in 5 s. From an emitter at (12, 0) the far wall is 32 away, so a
// shot fired across the arena can expire before it gets there.
constexpr float kStartSpeed = 3.0f;
constexpr float kAcceleration = 1.5f;
constexpr float kMaxSpeed = 6.0f;
// This and kShotRadius feed only the Box2D and flat-array runs. The engine run sets neither on its
// shots and relies on the pooled template, so the values have to agree with that template for the
// event counts to be comparable.
constexpr float kLifetime = 5.0f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kShotPool = "Projectile_SmallCircle_Enemy";

using Clock = std::chrono::steady_clock;

// Spreads the emitters evenly on their circle, starting on the positive x axis: with a count of 4,
// index 1 sits at a quarter turn, (0, 12). The count must not be zero, which holds in FireRings
// because its loop does not run then.
engine::Vec2 EmitterPosition(int index, int count) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / static_cast<float>(count);
    return {kEmitterRadius * std::cos(angle), kEmitterRadius * std::sin(angle)};
}

// One turn takes 4 s, which is 240 frames. At time 0 the target is at (6, 0), and after 60 frames
// at (0, 6).
engine::Vec2 TargetPosition(float seconds) {
    const float angle = 2.0f * std::numbers::pi_v<float> * seconds / kTargetTurnSeconds;
    return {kTargetOrbit * std::cos(angle), kTargetOrbit * std::sin(angle)};
}

// Calls fire(position, degrees) for every shot of the rings due at this frame.
template <class Fire> void FireRings(int frame, int emitters, Fire fire) {
    // Frame 0 passes this test, so the first rings are fired before the first step.
    if (frame % kFramesPerRing != 0) {
        return;
    }
    // Turns each ring 7 degrees further than the one before. At frame 12 the ring number is 12 / 6
    // = 2 and the start is 14 degrees; shot 6 of that ring then flies at 14 + 360 * 6 / 24 = 104
    // degrees.
    const float start = static_cast<float>(frame / kFramesPerRing) * kRingTurnDegrees;
    for (int e = 0; e < emitters; ++e) {
        const engine::Vec2 origin = EmitterPosition(e, emitters);
        for (int k = 0; k < kShotsPerRing; ++k) {
            fire(origin, start + 360.0f * static_cast<float>(k) / kShotsPerRing);
        }
    }
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times one run, the same way for every implementation: each frame's wall-clock time, the run's thread
// CPU time, its live shots and its memory. The resident memory before the first frame is what its peak
// grows from, per live shot.
class RunTimer {
public:
    // Create it right before the frame loop: the CPU and memory baselines are taken here, so scene
    // building done later would count as the run's cost. The frame list is reserved first, which
    // keeps its growth out of the timed loop. The number of frames must not be negative, as the
    // cast would turn it into a huge size.
    explicit RunTimer(int frames) {
        m_frameMs.reserve(static_cast<size_t>(frames));
        ResetPeakRss();
        m_startMb = ResidentMb();
        m_cpuStart = ThreadCpuSeconds();
    }

    void FrameStarts() { m_frameStart = Clock::now(); }
    // The frame's work is done, with liveShots in flight.
    void FrameEnds(int liveShots, BulletStormResult& result) {
        m_frameMs.push_back(MillisecondsSince(m_frameStart));
        result.peakLive = std::max(result.peakLive, liveShots);
        // Sums the live shots per frame, so 100 shots alive for 60 frames add 6000 steps.
        // FormatBulletStorm divides the CPU time by this sum.
        result.shotSteps += liveShots;
    }
    // CPU time spent between frames on work that is not the run's own (an observer).
    void LeaveOut(double cpuSeconds) { m_leftOutCpu += cpuSeconds; }

    // Call it once the loop is over, because the bytes per shot need the final peakLive. If memory
    // grew from 50 to 60 MB with 10000 shots at the peak, the result is 10 * 1048576 / 10000,
    // about 1049 bytes per shot. A run without live shots gets 0 instead of a division by zero.
    void Finish(BulletStormResult& result) const {
        result.cpuSeconds = ThreadCpuSeconds() - m_cpuStart - m_leftOutCpu;
        const FrameStats stats = bench::Summarise(m_frameMs);
        result.msMean = stats.mean;
        result.msP50 = stats.p50;
        result.msP99 = stats.p99;
        result.peakRssMb = PeakRssMb();
        result.bytesPerShot = result.peakLive > 0 ? (result.peakRssMb - m_startMb) * 1024.0 * 1024.0 /
                                                        static_cast<double>(result.peakLive)
                                                  : 0.0;
    }

private:
    double m_startMb = 0.0;
    double m_cpuStart = 0.0;
    double m_leftOutCpu = 0.0;
    std::vector<double> m_frameMs;
    Clock::time_point m_frameStart;
};

// Counts the shots that touch its object. Box2D reports a wall (a polygon against a circle) and the
// target (made before any shot, so with the lower proxy id) as fixture A of the touch: their counters
// run before the shot's own handler ends it, after which the touch is no longer dispatched.
class ShotCounter : public engine::Component {
public:
    // Points into the run's result and is not owned. It has to be set before the first touch,
    // since the handler writes through it without a check.
    long* m_count = nullptr;
    void OnCollisionBegin(const engine::Collision& collision) override {
        if (collision.GetObject().CompareTag("Projectile")) {
            ++*m_count;
        }
    }
};

// Moves the target along its orbit, one physics step ahead at a time.
class OrbitMotion : public engine::Component {
public:
    // Aims from where the body really is to where the orbit has it after this step, so rounding
    // errors are corrected on the next step instead of adding up. The step counter is raised first
    // because the velocity must lead to the end of the step: the first call heads for the position
    // at 1 * dt.
    void FixedUpdate() override {
        const float dt = GetWorld().GetTime().DeltaTime();
        ++m_steps;
        auto* body = GetComponent<engine::Rigidbody2D>();
        body->SetVelocity((TargetPosition(static_cast<float>(m_steps) * dt) - body->Position()) / dt);
    }

private:
    int m_steps = 0;
};

} // namespace

// The observer may be null. When given, Prepare runs once after the scene stands and before the
// start steps, and AfterFrame runs after each timed frame, with its CPU time taken out of the
// run's total.
BulletStormResult RunBulletStormEngine(int emitters, int frames, BulletStormObserver* observer) {
    testing_support::TestGame game;
    engine::World& world = game.World();
    world.GetTime().SetFixedDeltaTime(kFrame);
    BulletStormResult result;
    result.emitters = emitters;
    result.frames = frames;

    // The object is created inactive and switched on only after the pooler has its data, so that
    // the component does not wake up without it.
    auto& stage = world.CreateObject("Stage", nullptr, false);
    auto& pooler = stage.AddComponent<game::ObjectPooler>();
    pooler.m_data = game.Assets().Find<game::ObjectPoolData>("ObjectPoolData");
    stage.SetActive(true);

    // The arena has to exist before the loop below, which looks its walls up by name and uses the
    // result unchecked.
    testing_support::AddArena(world, kArenaHalf, kWallThickness);
    for (const char* name : {"WallTop", "WallBottom", "WallLeft", "WallRight"}) {
        world.Find(name)->AddComponent<ShotCounter>().m_count = &result.wallDeaths;
    }
    // The target, too, stays inactive until layer, tag, collider and components are complete. It
    // is made before any shot, an order ShotCounter depends on.
    auto& target = world.CreateObject("Target", nullptr, false);
    target.SetLayer(testing_support::LayerIndex(world, "Player"));
    target.SetTag("DamageableEntity");
    target.GetTransform().SetPosition(engine::Vec3{TargetPosition(0.0f)});
    // A kinematic body follows the velocity OrbitMotion sets and is not pushed off its orbit by
    // the shots that strike it.
    target.AddComponent<engine::Rigidbody2D>().m_kinematic = true;
    target.AddComponent<engine::CircleCollider>().m_radius = kTargetRadius;
    target.AddComponent<game::DamageableEntity>().m_invincible = true;
    target.AddComponent<OrbitMotion>();
    target.AddComponent<ShotCounter>().m_count = &result.hits;
    target.SetActive(true);
    if (observer != nullptr) {
        observer->Prepare(world);
    }
    // Runs before the timer is created, so that start-up work is not measured.
    world.RunStartSteps();

    const engine::ShotPath& shotPath = engine::PhysicsWorld::Of(world).Shots();
    RunTimer timer(frames);
    for (int frame = 0; frame < frames; ++frame) {
        timer.FrameStarts();
        // Spawning belongs to the timed frame, and a shot fired here already takes part in the
        // step that follows. The other two runs keep the same order.
        FireRings(frame, emitters, [&](engine::Vec2 origin, float degrees) {
            engine::SceneObject* shot =
                pooler.SpawnObject(kShotPool, engine::Vec3{origin}, {0.0f, 0.0f, degrees});
            // Gives the pooled shot the start speed, acceleration and cap that the other two runs
            // apply by hand in their loops.
            shot->GetComponent<game::Projectile>()->OverrideSpeed(kStartSpeed, kAcceleration, 0.0f, kMaxSpeed,
                                                                  0.0f);
            ++result.spawned;
        });
        world.RunFrame(kFrame);
        // Every shot of this workload flies on the shot path.
        timer.FrameEnds(static_cast<int>(shotPath.Count()), result);
        if (observer != nullptr) {
            // What the observer does after a frame is not the frame's work.
            const double observing = ThreadCpuSeconds();
            observer->AfterFrame(world);
            timer.LeaveOut(ThreadCpuSeconds() - observing);
        }
    }
    // Counts the shots still flying by walking the pools: an ended shot stays in its pool as an
    // inactive object, and an empty entry counts as none. The expiries below are derived from this
    // number, so it must be complete first.
    for (const auto& pool : pooler.m_pools) {
        for (const auto& instance : pool.m_pool) {
            result.liveEnd += instance && instance->GetObject().IsActiveInHierarchy() ? 1 : 0;
        }
    }
    // Every shot ends by exactly one of the three causes; expiry is what the other two leave.
    result.expiries = result.spawned - result.liveEnd - result.hits - result.wallDeaths;
    timer.Finish(result);
    return result;
}

namespace {

// Marks what a fixture belongs to. Values from 16 up are shots, with the index added: tag 19 is
// shot 3. The four walls share one tag, as only the kind of the other fixture matters.
enum : uintptr_t { kWallTag = 1, kTargetTag = 2, kShotTagBase = 16 };

// Only notes the tags of touching pairs. Box2D locks the world during a step, so a body cannot be
// disabled from within this callback; the run handles the pairs once Step has returned.
class BeginRecorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        m_begins.emplace_back(contact->GetFixtureA()->GetUserData().pointer,
                              contact->GetFixtureB()->GetUserData().pointer);
    }
    std::vector<std::pair<uintptr_t, uintptr_t>> m_begins;
};

// One slot per body ever created. The body belongs to the b2World, and the slot's index is fixed
// for the whole run because it is part of the fixture's tag.
struct BareShot {
    b2Body* body = nullptr;
    float speed = 0.0f;
    float life = 0.0f;
    bool live = false;
};

} // namespace

BulletStormResult RunBulletStormBare(int emitters, int frames) {
    BulletStormResult result;
    result.emitters = emitters;
    result.frames = frames;
    constexpr uint16 kWallBit = 1u << 1;
    constexpr uint16 kTargetBit = 1u << 3;
    constexpr uint16 kShotBit = 1u << 5;

    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetAllowSleeping(false);
    BeginRecorder recorder;
    world.SetContactListener(&recorder);

    // The wall centres lie at 20.5, which puts the inner faces at exactly 20. The half length of
    // 21 lets the walls overlap at the corners and leaves no gap there.
    const float middle = kArenaHalf + kWallThickness * 0.5f;
    const float halfLength = kArenaHalf + kWallThickness;
    const b2Vec2 wallCentres[4] = {{0, middle}, {0, -middle}, {-middle, 0}, {middle, 0}};
    for (int i = 0; i < 4; ++i) {
        b2BodyDef def;
        def.position = wallCentres[i];
        b2Body* wall = world.CreateBody(&def);
        b2PolygonShape box;
        // The first two walls are the top and bottom ones and are long in x; the other two are
        // long in y.
        box.SetAsBox(i < 2 ? halfLength : kWallThickness * 0.5f, i < 2 ? kWallThickness * 0.5f : halfLength);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.filter.categoryBits = kWallBit;
        fixture.userData.pointer = kWallTag;
        wall->CreateFixture(&fixture);
    }

    b2BodyDef targetDef;
    targetDef.type = b2_kinematicBody;
    const engine::Vec2 targetStart = TargetPosition(0.0f);
    targetDef.position.Set(targetStart.x, targetStart.y);
    b2Body* target = world.CreateBody(&targetDef);
    b2CircleShape targetShape;
    targetShape.m_radius = kTargetRadius;
    b2FixtureDef targetFixture;
    targetFixture.shape = &targetShape;
    targetFixture.filter.categoryBits = kTargetBit;
    targetFixture.userData.pointer = kTargetTag;
    target->CreateFixture(&targetFixture);

    std::vector<BareShot> shots;
    std::vector<size_t> idle;
    // Takes the slot freed last, and creates a body only when no slot is idle. The number of
    // bodies thus settles at the peak of live shots.
    auto spawn = [&](engine::Vec2 origin, float degrees) {
        size_t index;
        if (!idle.empty()) {
            index = idle.back();
            idle.pop_back();
        } else {
            index = shots.size();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kShotRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.friction = 0.0f;
            fixture.restitution = 1.0f;
            fixture.filter.categoryBits = kShotBit;
            // Shots meet walls and the target but not one another, which spares the contacts
            // between the shots of a dense ring.
            fixture.filter.maskBits = kWallBit | kTargetBit;
            fixture.userData.pointer = kShotTagBase + index;
            body->CreateFixture(&fixture);
            shots.push_back({body, 0.0f, 0.0f, false});
        }
        BareShot& shot = shots[index];
        const float radians = degrees * kDegToRad;
        // The body is placed before it is enabled, because enabling enters its fixture into the
        // broad phase at the current transform. The other way round, a reused body would first
        // appear where its last shot ended.
        shot.body->SetTransform(b2Vec2(origin.x, origin.y), radians);
        shot.body->SetEnabled(true);
        shot.body->SetLinearVelocity(kStartSpeed * b2Vec2(std::cos(radians), std::sin(radians)));
        shot.speed = kStartSpeed;
        shot.life = kLifetime;
        shot.live = true;
        ++result.spawned;
    };
    // Ends a shot without counting it; the caller knows the cause. Call it only for a live shot,
    // or the index would enter the idle list twice and two later shots would share one body.
    auto kill = [&](size_t index) {
        shots[index].live = false;
        shots[index].body->SetEnabled(false);
        idle.push_back(index);
    };

    RunTimer timer(frames);
    for (int frame = 0; frame < frames; ++frame) {
        timer.FrameStarts();
        FireRings(frame, emitters, spawn);
        for (BareShot& shot : shots) {
            if (!shot.live) {
                continue;
            }
            // The speed is kept beside the body, and the body's velocity only supplies the
            // direction. A new shot therefore makes its first step at 3.025, not at 3.
            shot.speed = std::clamp(shot.speed + kAcceleration * kFrame, 0.0f, kMaxSpeed);
            b2Vec2 velocity = shot.body->GetLinearVelocity();
            velocity.Normalize();
            shot.body->SetLinearVelocity(shot.speed * velocity);
        }
        const engine::Vec2 next = TargetPosition(static_cast<float>(frame + 1) * kFrame);
        // Same rule as in OrbitMotion: the velocity that takes the target from its present
        // position to the orbit point at the end of this step.
        target->SetLinearVelocity((1.0f / kFrame) * (b2Vec2(next.x, next.y) - target->GetPosition()));
        world.Step(kFrame, 8, 3);
        for (const auto& [a, b] : recorder.m_begins) {
            // The shot may be either fixture of the pair. For the tags (1, 19) the shot tag is 19,
            // the other one is 1, and the index is 3.
            const uintptr_t shotTag = a >= kShotTagBase ? a : b;
            const uintptr_t other = a >= kShotTagBase ? b : a;
            const size_t index = shotTag - kShotTagBase;
            // The tag is tested first, since the index above wraps to a huge number for a tag
            // below 16. The live test lets a shot that touched two things in one step count just
            // once, for the first pair recorded.
            if (shotTag < kShotTagBase || !shots[index].live) {
                continue;
            }
            kill(index);
            ++(other == kTargetTag ? result.hits : result.wallDeaths);
        }
        // Old pairs must not reach the next frame, where the same index may already stand for a
        // new shot.
        recorder.m_begins.clear();
        // Runs after the contacts, so a shot that touches something in its last step counts as a
        // hit or wall death, not as an expiry. The live test comes first in the condition and
        // keeps idle slots from ageing.
        for (size_t i = 0; i < shots.size(); ++i) {
            if (shots[i].live && (shots[i].life -= kFrame) <= 0.0f) {
                kill(i);
                ++result.expiries;
            }
        }
        // Every slot is either live or in the idle list, so the difference is the number of live
        // shots.
        timer.FrameEnds(static_cast<int>(shots.size() - idle.size()), result);
    }
    for (const BareShot& shot : shots) {
        result.liveEnd += shot.live ? 1 : 0;
    }
    timer.Finish(result);
    return result;
}

namespace {

// The limit loop's shots, one array per value: the integration walks them in order.
struct FlatShots {
    // The six arrays keep equal length, and one index means the same shot in all of them.
    std::vector<float> x, y, vx, vy, speed, life;

    size_t Size() const { return x.size(); }
    void Push(engine::Vec2 at, engine::Vec2 velocity) {
        x.push_back(at.x);
        y.push_back(at.y);
        vx.push_back(velocity.x);
        vy.push_back(velocity.y);
        speed.push_back(kStartSpeed);
        life.push_back(kLifetime);
    }
    // Swap-and-pop: the order of the shots does not matter.
    void Remove(size_t i) {
        // The last shot takes the place of the removed one: removing 1 of 5 moves shot 4 to index
        // 1. A caller walking the arrays must look at the same index again.
        for (std::vector<float>* values : {&x, &y, &vx, &vy, &speed, &life}) {
            (*values)[i] = values->back();
            values->pop_back();
        }
    }
};

// Cells of one unit over the arena, each marked when a wall or the target may touch a shot in it: a
// shot in an unmarked cell needs no test.
class FlatGrid {
public:
    static constexpr int kSide = 2 * static_cast<int>(kArenaHalf);
    static constexpr uint8_t kWall = 1;
    static constexpr uint8_t kTarget = 2;

    FlatGrid() : m_cells(static_cast<size_t>(kSide * kSide), 0) {
        const float reach = kShotRadius + b2_linearSlop;
        for (int cy = 0; cy < kSide; ++cy) {
            for (int cx = 0; cx < kSide; ++cx) {
                const bool edge = cx == 0 || cy == 0 || cx == kSide - 1 || cy == kSide - 1;
                // Cells are one unit, far wider than a shot's reach: only the border row touches.
                m_cells[Index(cx, cy)] = edge && reach < 1.0f ? kWall : 0;
            }
        }
    }

    // Marks the cells the target's circle, grown by a shot's radius, overlaps; clears the last ones.
    void PlaceTarget(engine::Vec2 centre) {
        // Clears only the target's bit, so a wall mark in the same cell would stay.
        for (size_t cell : m_targetCells) {
            m_cells[cell] = static_cast<uint8_t>(m_cells[cell] & ~kTarget);
        }
        m_targetCells.clear();
        const float reach = kTargetRadius + kShotRadius;
        // Marks the square around the circle, which may include a cell the circle misses; the
        // exact distance test sorts that out. With the centre at (6, 0) and a reach of 0.48, x
        // covers cells 25 and 26 and y cells 19 and 20, four cells in all.
        for (int cy = Cell(centre.y - reach); cy <= Cell(centre.y + reach); ++cy) {
            for (int cx = Cell(centre.x - reach); cx <= Cell(centre.x + reach); ++cx) {
                m_cells[Index(cx, cy)] |= kTarget;
                m_targetCells.push_back(Index(cx, cy));
            }
        }
    }

    uint8_t At(float x, float y) const { return m_cells[Index(Cell(x), Cell(y))]; }

private:
    // Shifts the arena's -20 to 20 onto the cells 0 to 39, so -3.4 falls in cell 16. Clamping
    // sends a position beyond a wall to the border cell, where the wall test still sees it, and
    // keeps the index inside the array.
    static int Cell(float v) {
        const float cell = std::clamp(v + kArenaHalf, 0.0f, static_cast<float>(kSide - 1));
        return static_cast<int>(cell);
    }
    static size_t Index(int cx, int cy) { return static_cast<size_t>(cy * kSide + cx); }

    std::vector<uint8_t> m_cells;
    std::vector<size_t> m_targetCells;
};

} // namespace

BulletStormResult RunBulletStormLimit(int emitters, int frames) {
    BulletStormResult result;
    result.emitters = emitters;
    result.frames = frames;
    FlatShots shots;
    FlatGrid grid;
    // A shot touches a wall once its circle reaches the wall's inner face (Box2D's polygon skin
    // included), and the target once the two circles overlap.
    const float wallAt = kArenaHalf - kShotRadius - b2_polygonRadius;
    // 0.4 + 0.08 = 0.48. A shot moves at most 0.1 per frame and the target about 0.16, so a shot
    // heading for the target's centre cannot jump over the circle between two tests.
    const float hitDistance = kTargetRadius + kShotRadius;
    engine::Vec2 target = TargetPosition(0.0f);
    auto spawn = [&](engine::Vec2 origin, float degrees) {
        const float radians = degrees * kDegToRad;
        shots.Push(origin, engine::Vec2{std::cos(radians), std::sin(radians)} * kStartSpeed);
        ++result.spawned;
    };

    RunTimer timer(frames);
    for (int frame = 0; frame < frames; ++frame) {
        timer.FrameStarts();
        FireRings(frame, emitters, spawn);
        // The target moves and is marked in the grid before the shots are tested, so both sides
        // are compared at their positions at the end of the step.
        const engine::Vec2 next = TargetPosition(static_cast<float>(frame + 1) * kFrame);
        const engine::Vec2 targetVelocity = (next - target) / kFrame;
        target = target + targetVelocity * kFrame;
        grid.PlaceTarget(target);
        // The index advances only past a surviving shot, because Remove puts an untested one in
        // the place of a dead one.
        for (size_t i = 0; i < shots.Size();) {
            const float speed = std::clamp(shots.speed[i] + kAcceleration * kFrame, 0.0f, kMaxSpeed);
            const float length = std::sqrt(shots.vx[i] * shots.vx[i] + shots.vy[i] * shots.vy[i]);
            const float scale = length > 0.0f ? speed / length : 0.0f;
            shots.speed[i] = speed;
            shots.vx[i] *= scale;
            shots.vy[i] *= scale;
            const float x = shots.x[i] += shots.vx[i] * kFrame;
            const float y = shots.y[i] += shots.vy[i] * kFrame;
            bool dies = false;
            // Most of the arena's cells are unmarked, and a shot there goes straight on to its
            // lifetime.
            if (const uint8_t near = grid.At(x, y); near != 0) {
                const float dx = x - target.x;
                const float dy = y - target.y;
                if ((near & FlatGrid::kTarget) != 0 && dx * dx + dy * dy < hitDistance * hitDistance) {
                    ++result.hits;
                    dies = true;
                } else if ((near & FlatGrid::kWall) != 0 && std::max(std::abs(x), std::abs(y)) >= wallAt) {
                    ++result.wallDeaths;
                    dies = true;
                }
            }
            // Life is taken only from a shot that touched nothing, which gives contacts precedence
            // over expiry as in the Box2D run.
            if (!dies && (shots.life[i] -= kFrame) <= 0.0f) {
                ++result.expiries;
                dies = true;
            }
            if (dies) {
                shots.Remove(i);
            } else {
                ++i;
            }
        }
        timer.FrameEnds(static_cast<int>(shots.Size()), result);
    }
    result.liveEnd = static_cast<int>(shots.Size());
    timer.Finish(result);
    return result;
}

double LargestEventDifferencePercent(const BulletStormResult& reference, const BulletStormResult& other) {
    const std::pair<long, long> counts[] = {{reference.hits, other.hits},
                                            {reference.wallDeaths, other.wallDeaths},
                                            {reference.expiries, other.expiries},
                                            {reference.liveEnd, other.liveEnd}};
    // With 200 expected and 190 found the difference is 5 percent. An expected count of 0 is
    // divided as if it were 1, so 3 events against none give 300 percent rather than a division by
    // zero.
    double largest = 0.0;
    for (const auto& [expected, got] : counts) {
        const double difference = std::abs(static_cast<double>(got - expected));
        largest = std::max(largest, 100.0 * difference / std::max(1.0, static_cast<double>(expected)));
    }
    return largest;
}

// The last figure is CPU time per shot and step: 0.5 s over 10 million steps gives 50 ns. A run
// without shot steps prints 0.
std::string FormatBulletStorm(const std::string& impl, const BulletStormResult& r) {
    return fmt::format("bullet-storm impl={} emitters={} frames={} ms_per_frame_mean={:.3f} "
                       "ms_per_frame_p50={:.3f} ms_per_frame_p99={:.3f} live_end={} spawned={} hits={} "
                       "wall_deaths={} expiries={} peak_rss_mb={:.1f} peak_live={} bytes_per_shot={:.0f} "
                       "ns_per_shot_step={:.1f}",
                       impl, r.emitters, r.frames, r.msMean, r.msP50, r.msP99, r.liveEnd, r.spawned, r.hits,
                       r.wallDeaths, r.expiries, r.peakRssMb, r.peakLive, r.bytesPerShot,
                       r.shotSteps > 0 ? r.cpuSeconds * 1e9 / static_cast<double>(r.shotSteps) : 0.0);
}

} // namespace bench
