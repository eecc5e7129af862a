/*
 * A left or right move event is passed on as the matching UI event, and other directions are
 * ignored; the paging itself is up to the listeners bound to them.
 */
#include "game/ui/PageOnMove.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void PageOnMove::DeclareFields(engine::ComponentFields<PageOnMove>& fields) {
    fields.Field("m_onLeft", &PageOnMove::m_onLeft).Field("m_onRight", &PageOnMove::m_onRight);
}

void PageOnMove::OnMove(engine::AxisEventData& eventData) {
    if (eventData.moveDir == engine::MoveDirection::Left) {
        m_onLeft.Invoke();
    } else if (eventData.moveDir == engine::MoveDirection::Right) {
        m_onRight.Invoke();
    }
}

} // namespace game
