/*
 * Enters the zoom camera and the canvas scale adjuster in the type registry under their string
 * names.
 */
#include "game/camera/CameraTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/camera/CanvasScaleFactorAdjuster.h"
#include "game/camera/ZoomCamera2D.h"

namespace game {

void RegisterCameraTypes(engine::TypeRegistry& types) {
    types.Register<ZoomCamera2D>("ZoomCamera2D");
    types.Register<CanvasScaleFactorAdjuster>("CanvasScaleFactorAdjuster");
}

} // namespace game
