#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Text.h"

namespace game {

// Says on screen, in any scene, why a replay asked for (from the replays menu, a result screen or a
// file dropped on the window) could not be played, for m_seconds of real time.
class ReplayNotice : public engine::Component {
public:
    engine::Ref<engine::Text> m_message;
    float m_seconds = 6.0f;

    static void DeclareFields(engine::ComponentFields<ReplayNotice>& fields);

    void Update() override;

private:
    float m_shownFor = -1.0f;
};

} // namespace game
