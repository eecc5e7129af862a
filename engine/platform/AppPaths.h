#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its files, following the XDG base directories:
//   persistent data (the save file)  $XDG_DATA_HOME/<app>   (default ~/.local/share/<app>)
//   configuration (preferences)      $XDG_CONFIG_HOME/<app> (default ~/.config/<app>)
// Either can be overridden (command line, tests). Empty or relative XDG values are ignored, as the
// XDG rules say.
struct AppPaths {
    std::filesystem::path persistentData;
    std::filesystem::path config;

    static AppPaths Resolve(const std::string& appName,
                            const std::optional<std::filesystem::path>& dataOverride,
                            const std::optional<std::filesystem::path>& configOverride);
};

} // namespace engine
