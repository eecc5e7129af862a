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
#include "engine/ui/Selectable.h"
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
    RegisterComponent<Selectable>(types, "Selectable");
    RegisterComponent<Button, Selectable>(types, "Button");
    RegisterComponent<Toggle, Selectable>(types, "Toggle");
    RegisterComponent<Slider, Selectable>(types, "Slider");
    RegisterComponent<EventSystem>(types, "EventSystem");
    RegisterComponent<StandaloneInputModule>(types, "StandaloneInputModule");
}

} // namespace engine
