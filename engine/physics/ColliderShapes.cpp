#include "engine/physics/ColliderShapes.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <optional>
#include <string>

namespace engine {

namespace {
// The smallest radius or segment length handed to Box2D: its linear slop.
constexpr float kMinExtent = b2_linearSlop;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

std::string PolygonPointCount(const std::vector<Vec2>& points) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
        return "a polygon needs 3 to 8 points, has " + std::to_string(points.size());
    }
    return {};
}

std::string ChainPointCount(const std::vector<Vec2>& points) {
    return points.size() < 2 ? "an edge chain needs at least 2 points, has " + std::to_string(points.size())
                             : std::string{};
}

// The convex polygon Box2D would build from the points, or nothing where b2PolygonShape::Set would
// reject them (it asserts and aborts there). The same steps, in the same order and arithmetic: points
// closer than half the linear slop are welded, the hull is gift-wrapped from the rightmost point, every
// edge needs a length and the polygon an area.
std::optional<std::vector<b2Vec2>> Box2DHull(const std::vector<b2Vec2>& points) {
    constexpr float kWeld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& point : points) {
        const bool welded = std::any_of(unique.begin(), unique.end(), [&](const b2Vec2& kept) {
            return b2DistanceSquared(point, kept) < kWeld * kWeld;
        });
        if (!welded) {
            unique.push_back(point);
        }
    }
    const size_t n = unique.size();
    if (n < 3) {
        return std::nullopt;
    }
    size_t first = 0;
    for (size_t i = 1; i < n; ++i) {
        const float x = unique[i].x;
        if (x > unique[first].x || (x == unique[first].x && unique[i].y < unique[first].y)) {
            first = i;
        }
    }
    std::vector<b2Vec2> hull;
    for (size_t current = first;;) {
        if (hull.size() == n) {
            return std::nullopt; // the wrap did not close: no hull Box2D could accept
        }
        hull.push_back(unique[current]);
        size_t next = 0;
        for (size_t j = 1; j < n; ++j) {
            if (next == current) {
                next = j;
                continue;
            }
            const b2Vec2 r = unique[next] - hull.back();
            const b2Vec2 v = unique[j] - hull.back();
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) {
                next = j;
            }
        }
        current = next;
        if (next == first) {
            break;
        }
    }
    if (hull.size() < 3) {
        return std::nullopt;
    }
    float area = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2 edge = hull[(i + 1) % hull.size()] - hull[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) {
            return std::nullopt;
        }
        area += 0.5f * b2Cross(hull[i] - hull[0], hull[(i + 1) % hull.size()] - hull[0]);
    }
    if (!(area > b2_epsilon)) {
        return std::nullopt;
    }
    return hull;
}

// A convex polygon through the points, or nothing (logged) when Box2D could not make one.
void AddPolygon(const SceneObject& object, std::string_view kind, const std::vector<b2Vec2>& points,
                const std::function<void(const b2Shape&)>& add, bool quietIfFlat) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
        Log::Error("{} on '{}' needs 3 to {} points, has {}", kind, object.Name(), b2_maxPolygonVertices,
                   points.size());
        return;
    }
    const std::optional<std::vector<b2Vec2>> hull = Box2DHull(points);
    if (!hull) {
        if (!quietIfFlat) {
            Log::Error("{} on '{}' has no area", kind, object.Name());
        }
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(hull->data(), static_cast<int32>(hull->size()));
    add(polygon);
}
} // namespace

void BoxCollider::DeclareFields(ComponentFields<BoxCollider>& fields) {
    DeclareColliderFields(fields);
    fields.Field("m_size", &BoxCollider::m_size, Positive);
}

void BoxCollider::BuildShapes(const PointMap& toBody, Vec2, const std::function<void(const b2Shape&)>& add) {
    const Vec2 half = m_size * 0.5f;
    const std::vector<b2Vec2> corners = {ToB2(toBody({-half.x, -half.y})), ToB2(toBody({half.x, -half.y})),
                                         ToB2(toBody({half.x, half.y})), ToB2(toBody({-half.x, half.y}))};
    // A box scaled to nothing (a beam of length 0) simply has no shape for now.
    AddPolygon(GetObject(), "BoxCollider", corners, add, true);
}

void CircleCollider::DeclareFields(ComponentFields<CircleCollider>& fields) {
    DeclareColliderFields(fields);
    fields.Field("m_radius", &CircleCollider::m_radius, Positive);
}

float CircleCollider::ScaledRadius(Vec2 scale) const {
    return m_radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

std::optional<float> CircleCollider::CentredCircle(Vec2 scale) const {
    const float radius = ScaledRadius(scale);
    if (m_offset != Vec2{} || !(radius >= kMinExtent)) {
        return std::nullopt;
    }
    return radius;
}

void CircleCollider::BuildShapes(const PointMap& toBody, Vec2 scale,
                                 const std::function<void(const b2Shape&)>& add) {
    const float radius = ScaledRadius(scale);
    if (!(radius >= kMinExtent)) {
        return;
    }
    b2CircleShape circle;
    circle.m_p = ToB2(toBody({0.0f, 0.0f}));
    circle.m_radius = radius;
    add(circle);
}

void PolygonCollider::DeclareFields(ComponentFields<PolygonCollider>& fields) {
    DeclareColliderFields(fields);
    fields.Field("m_points", &PolygonCollider::m_points, PolygonPointCount);
}

void PolygonCollider::BuildShapes(const PointMap& toBody, Vec2,
                                  const std::function<void(const b2Shape&)>& add) {
    std::vector<b2Vec2> points;
    for (Vec2 point : m_points) {
        points.push_back(ToB2(toBody(point)));
    }
    AddPolygon(GetObject(), "PolygonCollider", points, add, false);
}

void EdgeCollider::DeclareFields(ComponentFields<EdgeCollider>& fields) {
    DeclareColliderFields(fields);
    fields.Field("m_points", &EdgeCollider::m_points, ChainPointCount).Field("m_loop", &EdgeCollider::m_loop);
}

void EdgeCollider::BuildShapes(const PointMap& toBody, Vec2, const std::function<void(const b2Shape&)>& add) {
    // Points closer than Box2D's slop make segments of no length: drop such repeats.
    std::vector<b2Vec2> points;
    for (Vec2 point : m_points) {
        const b2Vec2 mapped = ToB2(toBody(point));
        if (points.empty() || b2DistanceSquared(points.back(), mapped) > kMinExtent * kMinExtent) {
            points.push_back(mapped);
        }
    }
    if (m_loop && points.size() > 1 &&
        b2DistanceSquared(points.front(), points.back()) <= kMinExtent * kMinExtent) {
        points.pop_back();
    }
    const size_t needed = m_loop ? 3 : 2;
    if (points.size() < needed) {
        Log::Error("EdgeCollider on '{}' needs at least {} distinct points, has {}", GetObject().Name(),
                   needed, points.size());
        return;
    }
    // Two-sided segments: Box2D's chains collide on one side only, and a wall must stop what comes
    // at it from either side.
    const size_t segments = m_loop ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(points[i], points[(i + 1) % points.size()]);
        add(edge);
    }
}

} // namespace engine
