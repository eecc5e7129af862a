#pragma once

#include "engine/core/PositionHolder.h"
#include "engine/core/Vec.h"
#include "engine/physics/ContactBegin.h"
#include "engine/physics/Flight.h"
#include "engine/physics/ShotGrid.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class Collider;
class LayerTable;
class Rigidbody2D;

// Bodies that only fly, moved and tested by the engine itself instead of by Box2D: a bullet pattern
// puts tens of thousands of them in the air, and as Box2D bodies each would be re-inserted in the
// broad phase, paired and solved every step.
//
// A body takes the path while its settings allow it (see Accepts): dynamic, no gravity, one small
// circle centred on its own object, on a shot layer. Shot layers are the layers that collide neither
// with themselves nor with each other (picked in layer order), so shots never meet shots; they meet
// static colliders, held in a grid built once and rebuilt when a static collider changes, and the other
// bodies, whose shapes are put in a grid of the same cells each step.
//
// Each step, before Box2D steps, every shot steers by its flight when it has one (see
// Rigidbody2D::SetFlight), takes its pending move or velocity, is swept along its way
// (so no wall is crossed, however thin and however fast the shot) and rebounds from solid shapes as
// Box2D would: the material's larger bounciness above Box2D's rebound threshold, the mean friction. The
// other side is not pushed. Touches are kept per shot from step to step, so a contact begins once, a
// trigger overlap begins, stays and ends, and a trigger crossed within one step still begins (swept).
// Contacts come out as ContactBegins with the other collider as A and the shot as B, in the order of
// the shots, and are dispatched with Box2D's.
//
// A shot's position lives in the path's arrays while it is on it: the path holds its object's transform
// (see PositionHolder), which reads and writes it there, so the walk touches no object unless game code
// changed its scale or layer, or the shot must turn or drop a queued move.
class ShotPath final : public PositionHolder {
public:
    // onTriggerEnd(a, b) is told of every trigger overlap that ends.
    ShotPath(const LayerTable& layers, std::function<void(ColliderHandle, ColliderHandle)> onTriggerEnd);

    bool IsShotLayer(int layer) const { return (m_shotLayers >> layer) & 1u; }
    // Whether the body's settings let it take the path now (a root object only).
    bool Accepts(const Rigidbody2D& body) const;
    size_t Count() const { return m_shots.size(); }

    // Used by Rigidbody2D: joining at a pose and velocity, leaving (which ends its touches), and
    // reading its settings again.
    void Add(Rigidbody2D& body, Vec2 position, Vec2 velocity);
    void Remove(Rigidbody2D& body);
    void Refresh(Rigidbody2D& body);
    Vec2 Position(const Rigidbody2D& body) const;
    // By the body's place on the path (its m_shotIndex): every shot reads and sets its velocity each
    // step, so this is inline.
    Vec2 Velocity(int32_t shotIndex) const { return m_velocities[static_cast<size_t>(shotIndex)]; }
    void SetVelocity(int32_t shotIndex, Vec2 velocity) {
        m_velocities[static_cast<size_t>(shotIndex)] = velocity;
    }
    // The body's flight and facing while it is on the path (see Rigidbody2D).
    Steering& SteeringOf(int32_t shotIndex) { return m_steerings[static_cast<size_t>(shotIndex)]; }
    const Steering& SteeringOf(int32_t shotIndex) const {
        return m_steerings[static_cast<size_t>(shotIndex)];
    }
    Vec2& FacedVelocity(int32_t shotIndex) { return m_shots[static_cast<size_t>(shotIndex)].facedVelocity; }
    void SetFacesVelocity(int32_t shotIndex, bool faces) {
        m_shots[static_cast<size_t>(shotIndex)].faces = faces;
    }
    // The body has a move target: the next step takes it.
    void QueueMove(const Rigidbody2D& body);

    // A static collider appeared, went or changed.
    void StaticsChanged() { m_staticsDirty = true; }

    // Steers every shot that has a flight and moves it through one step against the statics and the
    // other bodies (at their poses and velocities before Box2D's step), appending the contacts that
    // began. Bodies whose settings changed on the way are handed to reconsider, to leave or rejoin once
    // the walk is over. stepCount is the world's physics step count.
    void Step(float step, uint64_t stepCount, const std::vector<Collider*>& statics,
              const std::vector<Rigidbody2D*>& others, std::vector<ContactBegin>& begins,
              std::vector<Rigidbody2D*>& reconsider);
    // True while Step walks the shots: joining and leaving must wait.
    bool Stepping() const { return m_stepping; }

    Vec2 HeldPosition(uint32_t slot) const override { return m_shots[slot].position; }
    void MoveHeld(uint32_t slot, Vec2 position) override { m_shots[slot].position = position; }
    void HeldChanged(uint32_t slot) override { m_shots[slot].changed = true; }
    uint64_t Moves() const override { return m_moves; }

    // Calls fn(handle, position, radius, trigger) for every shot on one of the layers.
    template <class Fn> void ForEachShot(uint16_t layerMask, Fn&& fn) const {
        for (const Shot& shot : m_shots) {
            if (((1u << shot.layer) & layerMask) != 0) {
                const Kind& kind = m_kinds[shot.kind];
                fn(shot.handle, shot.position, kind.radius, kind.trigger);
            }
        }
    }

private:
    // What shots made alike share (same template, layer and scale): their settings are kept once.
    struct Kind {
        float radius = 0.0f;
        // The object's world scale the radius was read at.
        Vec2 scale;
        float damping = 0.0f;
        float friction = 0.0f;
        float restitution = 0.0f;
        float restitutionThreshold = 0.0f;
        bool trigger = false;
        bool operator==(const Kind&) const = default;
    };
    // One shot, flat: everything a step reads and writes but the velocity, the flight and the settings
    // of its kind. Its category is its layer's bit, its mask its layer's row.
    struct Shot {
        // The object's position, held here (see PositionHolder).
        Vec2 position;
        uint16_t kind = 0;
        int16_t layer = 0;
        uint16_t touchCount = 0;
        bool moveQueued = false;
        // The body's own facing, kept here so that the walk need not look at the body.
        bool faces = false;
        Vec2 facedVelocity;
        uint32_t touchStart = 0;
        // Game code changed the object's scale, layer or parent since the last step.
        bool changed = false;
        ColliderHandle handle;
    };
    // Something a shot touched at the end of a step.
    struct Touch {
        ColliderHandle other;
        bool trigger = false;
    };
    // A solid shape a shot hit during this step.
    struct Hit {
        const ShotGrid::Entry* entry = nullptr;
        ContactBegin begin;
    };

    // The index of the kind, added when new.
    uint16_t KindIndex(const Kind& kind);
    Shot& Of(const Rigidbody2D& body);
    const Shot& Of(const Rigidbody2D& body) const;
    void ReadSettings(Shot& shot, const Rigidbody2D& body);
    void RebuildStatics(const std::vector<Collider*>& statics);
    void FillOthers(const std::vector<Rigidbody2D*>& others, float step);
    bool Touches(const Shot& shot, ColliderHandle other) const;
    // Tells of the trigger overlaps of the last step that are not among those kept.
    void EndTouches(const Shot& shot, std::span<const Touch> kept);
    void KeepTouches(Shot& shot);
    // Steers every shot whose flight is due.
    void SteerAll(float step, uint64_t stepCount);
    // Follows what game code changed on a shot's object; false when the shot leaves the path.
    bool FollowChange(size_t index, std::vector<Rigidbody2D*>& reconsider);
    // Takes a shot's queued move as its velocity for this step; false when the move was dropped.
    bool TakeMove(size_t index, float step, Vec2& velocity);
    void MoveShot(size_t index, float step, std::vector<ContactBegin>& begins);
    // The collision part of a step for a shot near something: sweeps, rebounds (turning a shot that
    // faces its flight) and touches.
    Vec2 MoveNear(size_t index, Vec2 from, Vec2& velocity, float step, std::vector<ContactBegin>& begins);

    // The steps of MoveNear, which share one Probe.
    struct Probe;
    // Fills m_near with the shapes the probe's filter meets near the segment from a to b.
    void Gather(const Probe& probe, Vec2 a, Vec2 b);
    // Moves the shot from from through the step, rebounding from at most kMaxHitsPerStep solid shapes:
    // records the hits in m_hits and the triggers crossed in m_crossed, and returns where it ends.
    Vec2 Sweep(const Probe& probe, const Shot& shot, Vec2 from, Vec2& velocity, float step);
    // The first solid shape of m_near on the way from at (already touching counts as 0) and its fraction
    // of the move; touches found at the start of the step become hits.
    const ShotGrid::Entry* FirstSolid(const Probe& probe, const Shot& shot, bool startOfStep, Vec2 at,
                                      Vec2 velocity, float elapsed, float left,
                                      const ShotGrid::Entry* resolved, float& firstFraction);
    // Adds to m_crossed the triggers of m_near touched within the fraction of the move.
    void CrossTriggers(const Probe& probe, Vec2 at, Vec2 translation, float elapsed, float left,
                       float fraction);
    // Box2D's response against an immovable side: rebound above the threshold speed, friction limited
    // by the normal impulse.
    static Vec2 Rebound(const Kind& kind, const ShotGrid::Entry& other, Vec2 normal, Vec2 velocity);
    // A solid shape met for the first time this step, as Box2D would report the contact; velocity is
    // the shot's as it came in, before the response.
    void AddHit(const Shot& shot, const ShotGrid::Entry& entry, Vec2 point, Vec2 normal,
                Vec2 relativeVelocity, Vec2 velocity);
    bool HitBefore(ColliderHandle other) const;
    // Appends to m_nextTouches what the shot touches where it ends; returns where its run starts.
    uint32_t GatherTouches(const Probe& probe, const Shot& shot, Vec2 at, Vec2 velocity, float step);
    bool TouchingNow(uint32_t start, ColliderHandle other) const;
    // Reports the contacts and trigger overlaps that began, ends those that stopped and keeps the
    // shot's new touches.
    void Resolve(Shot& shot, uint32_t start, std::vector<ContactBegin>& begins);

    const LayerTable& m_layers;
    std::function<void(ColliderHandle, ColliderHandle)> m_onTriggerEnd;
    uint16_t m_shotLayers = 0;
    // Every layer some shot layer collides with: the only shapes worth a place in the grids.
    uint16_t m_touchedLayers = 0;
    std::vector<Kind> m_kinds;
    std::vector<Shot> m_shots;
    // Apart from the rest, as game code reads and sets it in its own order, shot by shot.
    std::vector<Vec2> m_velocities;
    // The shots' flights, by the walk's order too.
    std::vector<Steering> m_steerings;
    std::vector<Rigidbody2D*> m_owners;
    // Touches as of the last step (each shot's run given by touchStart and touchCount), and those being
    // gathered by the current one.
    std::vector<Touch> m_touches;
    std::vector<Touch> m_nextTouches;
    ShotGrid m_statics;
    ShotGrid m_others;
    bool m_staticsDirty = true;
    bool m_stepping = false;
    uint64_t m_moves = 0;
    // Scratch of one shot's step, kept to avoid allocations.
    std::vector<const ShotGrid::Entry*> m_near;
    std::vector<Hit> m_hits;
    std::vector<const ShotGrid::Entry*> m_crossed;
};

} // namespace engine
