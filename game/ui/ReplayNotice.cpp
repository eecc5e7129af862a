/*
 * Polls the world's shared ReplayRequests on each Update and shows a refusal found there on a
 * timed text.
 */
#include "game/ui/ReplayNotice.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/persistence/ReplayRequests.h"

namespace game {

void ReplayNotice::DeclareFields(engine::ComponentFields<ReplayNotice>& fields) {
    fields.Field("m_message", &ReplayNotice::m_message)
        .Field("m_seconds", &ReplayNotice::m_seconds, engine::Positive<float>);
}

void ReplayNotice::Update() {
    engine::Text* message = m_message.Get();
    // Without a text the refusal stays in the requests, unconsumed.
    if (message == nullptr) {
        return;
    }
    ReplayRequests& requests = ReplayRequests::Of(GetWorld());
    if (requests.m_refusal) {
        message->SetText(std::move(*requests.m_refusal));
        // Moving from the string leaves the optional set, so without the reset the next Update
        // would start the message again.
        requests.m_refusal.reset();
        message->GetObject().SetActive(true);
        m_shownFor = 0.0f;
        return;
    }
    // A negative value means that no message is being timed.
    if (m_shownFor >= 0.0f) {
        m_shownFor += GetWorld().GetTime().UnscaledDeltaTime();
        if (m_shownFor >= m_seconds) {
            message->GetObject().SetActive(false);
            m_shownFor = -1.0f;
        }
    }
}

} // namespace game
