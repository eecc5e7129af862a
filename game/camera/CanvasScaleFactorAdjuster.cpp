/*
 * Copies the pixel-perfect camera's pixel ratio into the canvas scaler of the same object, once at
 * Start and again in every LateUpdate, so a changed ratio reaches the UI in the same frame.
 */
#include "game/camera/CanvasScaleFactorAdjuster.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

void CanvasScaleFactorAdjuster::DeclareFields(engine::ComponentFields<CanvasScaleFactorAdjuster>& fields) {
    fields.Field("m_pixelPerfectCamera", &CanvasScaleFactorAdjuster::m_pixelPerfectCamera);
}

void CanvasScaleFactorAdjuster::FindPixelPerfectCamera() {
    // A camera already set, for instance from the declared field, is kept; only an empty reference
    // falls back to the main camera.
    if (!m_pixelPerfectCamera) {
        if (engine::Camera* main = engine::Camera::Main(GetWorld())) {
            m_pixelPerfectCamera = main->GetComponent<engine::PixelPerfectCamera>();
        }
    }
}

void CanvasScaleFactorAdjuster::OnCreate() {
    FindPixelPerfectCamera();
    m_canvasScaler = GetComponent<engine::CanvasScaler>();
}

void CanvasScaleFactorAdjuster::Start() {
    // The main camera may have come with a later object of the scene than this canvas.
    FindPixelPerfectCamera();
    AdjustScalingFactor();
}

void CanvasScaleFactorAdjuster::LateUpdate() {
    AdjustScalingFactor();
}

void CanvasScaleFactorAdjuster::AdjustScalingFactor() {
    engine::PixelPerfectCamera* camera = m_pixelPerfectCamera.Get();
    engine::CanvasScaler* scaler = m_canvasScaler.Get();
    // While either reference is empty, the scaler keeps its last factor.
    if (camera != nullptr && scaler != nullptr) {
        scaler->m_scaleFactor = static_cast<float>(camera->PixelRatio());
    }
}

} // namespace game
