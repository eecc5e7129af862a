#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/render/SortingLayer.h"

#include <cstdint>

namespace engine {

struct DrawContext;

// Base of everything drawn in the world (sprites, lines, particles). A camera draws the renderers of
// the layers it shows ordered by sorting layer, then sorting order, then distance (farther first).
// Only enabled renderers on active objects draw.
class Renderer2D : public Component {
public:
    SortingLayer m_sortingLayer;
    int32_t m_sortingOrder = 0;

    // The fields every renderer has; each renderer's own DeclareFields starts with these.
    template <class T> static void DeclareRendererFields(ComponentFields<T>& fields) {
        fields.Field("m_sortingLayer", &Renderer2D::m_sortingLayer)
            .Field("m_sortingOrder", &Renderer2D::m_sortingOrder);
    }

    virtual void Draw(const DrawContext& context) = 0;

    // A renderer whose data names no layer is on "Default", wherever the game's table puts it.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
