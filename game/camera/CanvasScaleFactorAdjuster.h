#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

// Keeps a canvas's scale equal to the pixel-perfect camera's whole-number pixel ratio, so the UI's
// pixel art grows in the same steps as the world's.
class CanvasScaleFactorAdjuster : public engine::Component {
public:
    engine::Ref<engine::PixelPerfectCamera> m_pixelPerfectCamera;
    engine::Ref<engine::CanvasScaler> m_canvasScaler;

    static void DeclareFields(engine::ComponentFields<CanvasScaleFactorAdjuster>& fields);

    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;
    void AdjustScalingFactor();

private:
    void FindPixelPerfectCamera();
};

} // namespace game
