#include "engine/ui/UiTypes.h"

#include "engine/ui/ProportionFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentActions.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    RegisterComponent<RectTransform>(types, "RectTransform");
    RegisterComponent<ProportionFitter>(types, "ProportionFitter");
    RegisterComponent<Canvas>(types, "Canvas");
    RegisterComponent<CanvasScaler>(types, "CanvasScaler");
    RegisterComponent<GraphicRaycaster>(types, "GraphicRaycaster");
    RegisterComponent<Image>(types, "Image");
    RegisterComponent<Text>(types, "Text");
    RegisterComponent<Button>(types, "Button");
    RegisterComponent<Toggle>(types, "Toggle");
    RegisterComponent<Slider>(types, "Slider");
    RegisterComponent<EventSystem>(types, "EventSystem");
    RegisterComponent<StandaloneInputModule>(types, "StandaloneInputModule");
}

} // namespace engine
