/*
 * Registers the UI components under the names data files use for them, tying each C++ type to a
 * string. A component missing from this list cannot be named in data through this function.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProportionFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    // The string is what data files hold, so a C++ class can be renamed freely, while changing the
    // string breaks the files that use it.
    types.Register<RectTransform>("RectTransform");
    types.Register<ProportionFitter>("ProportionFitter");
    types.Register<Canvas>("Canvas");
    types.Register<CanvasScaler>("CanvasScaler");
    types.Register<GraphicRaycaster>("GraphicRaycaster");
    types.Register<Image>("Image");
    types.Register<Text>("Text");
    types.Register<Selectable>("Selectable");
    // The second type argument gives the component's base, so Button, Toggle and Slider are
    // registered as kinds of Selectable, which is itself registered just before them.
    types.Register<Button, Selectable>("Button");
    types.Register<Toggle, Selectable>("Toggle");
    types.Register<Slider, Selectable>("Slider");
    types.Register<EventSystem>("EventSystem");
    types.Register<StandaloneInputModule>("StandaloneInputModule");
    types.Register<FixedJoystick>("FixedJoystick");
}

} // namespace engine
