#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// The on-screen fire button ("Fire Joystick"): fire is held from a pointer going down on it until
// that pointer goes up, and the stage's crosshair shows only meanwhile.
class ButtonListener : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    bool isFire = false;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void ShowCrosshair(bool shown) const;
};

} // namespace game
