/*
 * Turns a button press into a replay request by writing a path into the world's shared
 * ReplayRequests; nothing is opened here.
 */
#include "game/ui/ReplayButton.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/persistence/ReplayRequests.h"

namespace game {

void ReplayButton::DeclareFields(engine::ComponentFields<ReplayButton>& fields) {
    fields.Field("m_label", &ReplayButton::m_label);
}

void ReplayButton::DeclareActions(engine::ComponentActions<ReplayButton>& actions) {
    actions.Action("Watch", &ReplayButton::Watch).Action("WatchLastRun", &ReplayButton::WatchLastRun);
}

void ReplayButton::Watch() {
    // An empty path, as before Setup, leaves a request that is already pending untouched.
    if (!m_file.empty()) {
        ReplayRequests::Of(GetWorld()).m_watch = m_file;
    }
}

void ReplayButton::WatchLastRun() {
    ReplayRequests& requests = ReplayRequests::Of(GetWorld());
    if (requests.m_lastRun) {
        // Copied rather than moved, so the last run can be asked for again.
        requests.m_watch = requests.m_lastRun;
    }
}

} // namespace game
