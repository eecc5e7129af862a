/*
 * Answers ray casts and box overlaps in two passes: Box2D fills a callback object, then the shots
 * are tested by hand against the same object, so both sources end in one result. Layer mask and
 * trigger choice apply to both passes, and handles that resolve to no collider are passed over.
 * Static outlines take another way: they walk the list of static colliders directly and read the
 * shapes from their fixtures. None of the queries changes the world.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShotPath.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <numbers>

// The physics world's queries: ray casts, box overlaps and static outlines, over Box2D's fixtures and
// the shot path's shots.
namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Half the thickness given to edge segments when they are handed out as outlines.
constexpr float kSegmentHalfWidth = 0.01f;
constexpr int kCircleOutlineSides = 12;

// Only the fixture's category counts here; what the fixture itself is willing to touch plays no
// part in a query.
bool Accepts(const b2Fixture& fixture, uint16_t layerMask, bool hitTriggers) {
    return (fixture.GetFilterData().categoryBits & layerMask) != 0 && (hitTriggers || !fixture.IsSensor());
}

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(const PhysicsWorld& physics, uint16_t mask, bool hitTriggers)
        : m_physics(physics), m_mask(mask), m_hitTriggers(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!Accepts(*fixture, m_mask, m_hitTriggers)) {
            // Minus one tells Box2D to ignore this fixture and carry on with the ray unshortened.
            return -1.0f;
        }
        Collider* collider = m_physics.Resolve(ColliderHandle::Decode(fixture->GetUserData().pointer));
        if (collider == nullptr) {
            return -1.0f;
        }
        m_hit = RaycastHit{collider, {point.x, point.y}, {normal.x, normal.y}, 0.0f};
        m_fraction = fraction;
        // Shortens the ray to this hit, so after a hit at 0.6 nothing farther is reported and the
        // last accepted hit is the closest. Its distance stays 0 until Raycast has also looked at
        // the shots.
        return fraction;
    }

    std::optional<RaycastHit> m_hit;
    float m_fraction = 1.0f;

private:
    const PhysicsWorld& m_physics;
    uint16_t m_mask;
    bool m_hitTriggers;
};

class BoxQuery final : public b2QueryCallback {
public:
    BoxQuery(const PhysicsWorld& physics, const b2PolygonShape& box, uint16_t mask, bool hitTriggers)
        : m_physics(physics), m_box(box), m_mask(mask), m_hitTriggers(hitTriggers) {}

    // Box2D offers fixtures by bounding box alone, so each needs an exact shape test. Returning
    // true keeps the search going.
    bool ReportFixture(b2Fixture* fixture) override {
        if (!Accepts(*fixture, m_mask, m_hitTriggers)) {
            return true;
        }
        Collider* collider = m_physics.Resolve(ColliderHandle::Decode(fixture->GetUserData().pointer));
        // A collider may own several fixtures but is listed once.
        if (collider == nullptr || std::find(m_found.begin(), m_found.end(), collider) != m_found.end()) {
            return true;
        }
        // The box's corners are already in world space, so it needs no transform of its own.
        b2Transform identity;
        identity.SetIdentity();
        const b2Shape* shape = fixture->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&m_box, 0, shape, child, identity, fixture->GetBody()->GetTransform())) {
                m_found.push_back(collider);
                break;
            }
        }
        return true;
    }

    std::vector<Collider*> m_found;

private:
    const PhysicsWorld& m_physics;
    const b2PolygonShape& m_box;
    uint16_t m_mask;
    bool m_hitTriggers;
};

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

// Widens a segment to a counter-clockwise quad that also reaches past both ends. From (0, 0) to
// (1, 0) the corners are (-0.01, -0.01), (1.01, -0.01), (1.01, 0.01) and (-0.01, 0.01).
std::vector<Vec2> SegmentQuad(Vec2 a, Vec2 b) {
    const Vec2 along = (b - a).Normalized() * kSegmentHalfWidth;
    const Vec2 side{-along.y, along.x};
    return {a - along - side, b + along - side, b + along + side, a - along + side};
}
} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                uint16_t layerMask, bool hitTriggers) const {
    const Vec2 unit = direction.Normalized();
    // Written as a negated comparison so that NaN is refused too. An infinite distance would give
    // the ray no usable end point.
    if (unit.SquaredLength() == 0.0f || !(distance > 0.0f) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    const Vec2 end = origin + unit * distance;
    ClosestRay ray(*this, layerMask, hitTriggers);
    m_box2d->RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    // Shots on the shot path are circles outside Box2D; as there, one around the origin is not seen.
    m_shots->ForEachShot(layerMask, [&](ColliderHandle handle, Vec2 centre, float radius, bool trigger) {
        // Solves for where the ray enters the circle. Origin (0, 0), direction (1, 0), centre (5,
        // 0) and radius 1 give along -5, rest 24 and discriminant 1, so the entry lies at 5 - 1 =
        // 4; with distance 10 the fraction is 0.4.
        const Vec2 offset = origin - centre;
        const float along = Vec2::Dot(offset, unit);
        const float rest = offset.SquaredLength() - radius * radius;
        const float discriminant = along * along - rest;
        // In order: an unwanted trigger, an origin inside or on the circle, a circle behind the
        // origin, and a ray that passes it by.
        if ((trigger && !hitTriggers) || rest <= 0.0f || along > 0.0f || discriminant < 0.0f) {
            return;
        }
        const float fraction = (-along - std::sqrt(discriminant)) / distance;
        Collider* collider = Resolve(handle);
        // The fraction starts at 1, so circles beyond the ray's end drop out here. On a tie the
        // earlier hit stays, which favours fixtures over shots.
        if (collider == nullptr || fraction > ray.m_fraction || (ray.m_hit && fraction == ray.m_fraction)) {
            return;
        }
        const Vec2 point = origin + unit * (fraction * distance);
        ray.m_hit = RaycastHit{collider, point, (point - centre).Normalized(), 0.0f};
        ray.m_fraction = fraction;
    });
    if (ray.m_hit) {
        ray.m_hit->distance = ray.m_fraction * distance;
    }
    return ray.m_hit;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, uint16_t layerMask,
                                                bool hitTriggers) const {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return {};
    }
    b2PolygonShape box;
    // SetAsBox takes half sizes and an angle in radians, and builds centre and turn into the
    // corners.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(center.x, center.y), angle * kDegToRad);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB bounds;
    box.ComputeAABB(&bounds, identity, 0);
    BoxQuery query(*this, box, layerMask, hitTriggers);
    m_box2d->QueryAABB(&query, bounds);
    m_shots->ForEachShot(layerMask, [&](ColliderHandle handle, Vec2 centre, float radius, bool trigger) {
        b2CircleShape circle;
        circle.m_radius = radius;
        b2Transform at;
        at.Set(b2Vec2(centre.x, centre.y), 0.0f);
        Collider* collider = Resolve(handle);
        if ((hitTriggers || !trigger) && collider != nullptr &&
            b2TestOverlap(&box, 0, &circle, 0, identity, at)) {
            // Needs no search for duplicates against the fixtures: entering the shot path destroys
            // the Box2D body and its fixtures. Shots come after all fixtures in the result.
            query.m_found.push_back(collider);
        }
    });
    // A member is not moved out by a plain return, so the move is spelled out to avoid a copy.
    return std::move(query.m_found);
}

std::vector<std::vector<Vec2>> PhysicsWorld::StaticOutlines(uint16_t layerMask) const {
    std::vector<std::vector<Vec2>> outlines;
    for (const Collider* collider : m_statics) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        for (const b2Fixture* fixture : collider->m_fixtures) {
            if ((fixture->GetFilterData().categoryBits & layerMask) == 0 || fixture->IsSensor()) {
                continue;
            }
            const b2Transform& xf = fixture->GetBody()->GetTransform();
            const b2Shape* shape = fixture->GetShape();
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                std::vector<Vec2> outline;
                for (int32 i = 0; i < polygon->m_count; ++i) {
                    // Vertices are stored relative to the body; b2Mul turns and shifts them into
                    // the world.
                    outline.push_back(ToVec(b2Mul(xf, polygon->m_vertices[i])));
                }
                outlines.push_back(std::move(outline));
            } else if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                const Vec2 centre = ToVec(b2Mul(xf, circle->m_p));
                std::vector<Vec2> outline;
                for (int i = 0; i < kCircleOutlineSides; ++i) {
                    // Corners sit on the circle every 30 degrees, so the outline lies slightly
                    // inside it: for radius 1 the middle of a side is about 0.966 from the centre.
                    const float a =
                        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleOutlineSides;
                    outline.push_back(centre + Vec2{std::cos(a), std::sin(a)} * circle->m_radius);
                }
                outlines.push_back(std::move(outline));
            } else if (shape->GetType() == b2Shape::e_edge) {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                outlines.push_back(
                    SegmentQuad(ToVec(b2Mul(xf, edge->m_vertex1)), ToVec(b2Mul(xf, edge->m_vertex2))));
            }
        }
    }
    return outlines;
}

} // namespace engine
