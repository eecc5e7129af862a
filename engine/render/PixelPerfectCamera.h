#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"

namespace engine {

// Keeps pixel art crisp: the whole-number factor by which art drawn for the reference resolution is
// enlarged on the current screen (at least 1), so that every art pixel covers the same number of
// screen pixels. UI canvases take it as their scale (CanvasScaleFactorAdjuster).
class PixelPerfectCamera : public Component {
public:
    int32_t m_assetsPPU = 16;
    int32_t m_refResolutionX = 320;
    int32_t m_refResolutionY = 180;

    static void DeclareFields(ComponentFields<PixelPerfectCamera>& fields);

    int PixelRatio() const;
};

} // namespace engine
