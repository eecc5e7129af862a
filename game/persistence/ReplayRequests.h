#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
} // namespace engine

namespace game {

// What the menus ask of the host that runs the world about replays: a recording to watch, taken (and
// cleared) by the host after the frame; and the recording of the latest run in a stage, for the
// result screens' Watch. One per world.
struct ReplayRequests {
    std::optional<std::filesystem::path> m_watch;
    std::optional<std::filesystem::path> m_lastRun;
    // Why the last recording asked for could not be played, in the player's language; none once one plays.
    std::optional<std::string> m_refusal;

    static ReplayRequests& Of(engine::World& world);
};

} // namespace game
