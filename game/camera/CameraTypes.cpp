#include "game/camera/CameraTypes.h"

#include "engine/ui/ComponentActions.h"
#include "game/camera/CanvasScaleFactorAdjuster.h"
#include "game/camera/ZoomCamera2D.h"

namespace game {

void RegisterCameraTypes(engine::TypeRegistry& types) {
    engine::RegisterComponent<ZoomCamera2D>(types, "ZoomCamera2D");
    engine::RegisterComponent<CanvasScaleFactorAdjuster>(types, "CanvasScaleFactorAdjuster");
}

} // namespace game
