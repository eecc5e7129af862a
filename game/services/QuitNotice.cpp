/*
 * Freezes the game while a notice shows and then quits the application. OnCreate stops game time,
 * frees the cursor and starts the QuitLater routine; Update watches for a press meanwhile, and
 * whichever comes first calls QuitNow.
 */
#include "game/services/QuitNotice.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"

namespace game {

void QuitNotice::DeclareFields(engine::ComponentFields<QuitNotice>& fields) {
    fields.Field("m_reason", &QuitNotice::m_reason)
        .Field("m_quitAfterSeconds", &QuitNotice::m_quitAfterSeconds)
        .Field("m_readSeconds", &QuitNotice::m_readSeconds);
}

void QuitNotice::DeclareActions(engine::ComponentActions<QuitNotice>& actions) {
    actions.Action("QuitNow", &QuitNotice::QuitNow);
}

void QuitNotice::OnCreate() {
    GetWorld().GetTime().SetTimeScale(0.0f);
    m_shownAt = GetWorld().GetTime().RealTime();
    if (engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>()) {
        input->SetCursorVisible(true);
        input->SetCursorLocked(false);
    }
    StartRoutine(QuitLater());
}

void QuitNotice::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    // Measured in real time, since game time stands still at scale 0. With m_shownAt 20.0 and
    // m_readSeconds 1.0, a press at 20.6 is dropped and one at 21.0 counts.
    if (input == nullptr || GetWorld().GetTime().RealTime() - m_shownAt < m_readSeconds) {
        return;
    }
    bool touched = false;
    for (const auto& touch : input->Touches()) {
        touched |= touch.phase == engine::InputEvent::Phase::Began;
    }
    if (input->GetButtonDown("Submit") || input->GetButtonDown("Cancel") || input->GetMouseButtonDown(0) ||
        touched) {
        QuitNow();
    }
}

engine::Routine QuitNotice::QuitLater() {
    // A wait in game time would not end here, as OnCreate set the time scale to 0.
    co_await engine::WaitForSecondsRealtime{m_quitAfterSeconds};
    QuitNow();
}

void QuitNotice::QuitNow() {
    if (GetWorld().HasApplication()) {
        GetWorld().App().Quit();
    }
}

} // namespace game
