#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace game {

// A button that asks for a replay to be watched: the recording the replays menu gave its row, or, on
// the result screens, the recording of the run that just ended. The host that runs the world opens the
// viewer after the frame (see ReplayRequests).
class ReplayButton : public engine::Component {
public:
    engine::Ref<engine::Text> m_label;

    static void DeclareFields(engine::ComponentFields<ReplayButton>& fields);
    static void DeclareActions(engine::ComponentActions<ReplayButton>& actions);

    void Setup(std::filesystem::path file) { m_file = std::move(file); }
    void Watch();
    void WatchLastRun();

private:
    std::filesystem::path m_file;
};

} // namespace game
