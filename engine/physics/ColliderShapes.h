#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// A rectangle of m_size centred on the offset, turned with its object.
class BoxCollider : public Collider {
public:
    Vec2 m_size{1.0f, 1.0f};

    static void DeclareFields(ComponentFields<BoxCollider>& fields);

protected:
    void BuildShapes(const PointMap& toBody, Vec2 scale,
                     const std::function<void(const b2Shape&)>& add) override;
};

// A circle around the offset; its radius grows with the larger of the object's two scales.
class CircleCollider : public Collider {
public:
    float m_radius = 0.5f;

    static void DeclareFields(ComponentFields<CircleCollider>& fields);

    std::optional<float> CentredCircle(Vec2 scale) const override;

protected:
    void BuildShapes(const PointMap& toBody, Vec2 scale,
                     const std::function<void(const b2Shape&)>& add) override;

private:
    float ScaledRadius(Vec2 scale) const;
};

// A convex polygon of 3 to 8 points in the object's local space.
class PolygonCollider : public Collider {
public:
    std::vector<Vec2> m_points;

    static void DeclareFields(ComponentFields<PolygonCollider>& fields);

protected:
    void BuildShapes(const PointMap& toBody, Vec2 scale,
                     const std::function<void(const b2Shape&)>& add) override;
};

// A chain of line segments through m_points (closed with m_loop): arena walls of any outline. It has
// no inside: each segment stops what comes at it from either side.
class EdgeCollider : public Collider {
public:
    std::vector<Vec2> m_points;
    bool m_loop = false;

    static void DeclareFields(ComponentFields<EdgeCollider>& fields);

protected:
    void BuildShapes(const PointMap& toBody, Vec2 scale,
                     const std::function<void(const b2Shape&)>& add) override;
};

} // namespace engine
