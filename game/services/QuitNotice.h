#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Text.h"

namespace game {

// A notice that ends the game: it holds the game still (time scale 0), and quits once it has been
// read (any submit or cancel press, a click or a touch) or after m_quitAfterSeconds of real time.
// m_reason is the line that says why, for a caller that has a more precise reason than the template's.
class QuitNotice : public engine::Component {
public:
    engine::Ref<engine::Text> m_reason;
    float m_quitAfterSeconds = 10.0f;
    // Presses in the first moments are not taken as read (a press that was meant for the game).
    float m_readSeconds = 1.0f;

    static void DeclareFields(engine::ComponentFields<QuitNotice>& fields);
    static void DeclareActions(engine::ComponentActions<QuitNotice>& actions);

    void OnCreate() override;
    void Update() override;

    void QuitNow();

private:
    engine::Routine QuitLater();

    double m_shownAt = 0.0;
};

} // namespace game
