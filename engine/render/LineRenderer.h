#pragma once

#include "engine/render/Renderer2D.h"

#include <vector>

namespace engine {

// Draws a strip through its points: the width and the colour go from their start to their end values
// along the points. Points are world positions, or local to the object when m_useWorldSpace is off.
class LineRenderer : public Renderer2D {
public:
    std::vector<Vec3> m_positions;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    bool m_useWorldSpace = true;
    bool m_loop = false;

    static void DeclareFields(ComponentFields<LineRenderer>& fields);

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);

    void Draw(const DrawContext& context) override;
};

} // namespace engine
