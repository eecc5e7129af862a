#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "engine/render/Sprite.h"

namespace engine {

struct DrawContext;

// A sprite's shape that masked sprite renderers are clipped to; the mask itself is never shown.
// Pixels of the sprite with an alpha above m_alphaCutoff count as inside.
class SpriteMask : public Component {
public:
    const Sprite* m_sprite = nullptr;
    float m_alphaCutoff = 0.2f;

    static void DeclareFields(ComponentFields<SpriteMask>& fields);

    // Draws the mask's coverage (opaque where inside) for a masked sprite.
    void DrawCoverage(const DrawContext& context) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
