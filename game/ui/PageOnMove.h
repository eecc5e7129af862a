#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace game {

// On a selectable control: left and right moves (arrow keys, a gamepad's pad or stick) run m_onLeft
// and m_onRight, so a browsing menu pages while its picture is selected. Give the control explicit
// navigation without left and right neighbours, so the move does not also take the focus away.
class PageOnMove : public engine::Component, public engine::IMoveHandler {
public:
    engine::UiEvent<> m_onLeft;
    engine::UiEvent<> m_onRight;

    static void DeclareFields(engine::ComponentFields<PageOnMove>& fields);

    void OnMove(engine::AxisEventData& eventData) override;
};

} // namespace game
