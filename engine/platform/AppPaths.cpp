/*
 * Picks each folder from its override or else from the environment, without creating or checking
 * any directory.
 */
#include "engine/platform/AppPaths.h"

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path BaseDirectory(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the result is relative to the working directory, such as
    // ./.config.
    return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : ".") / fallbackBelowHome;
}
} // namespace

AppPaths AppPaths::Resolve(const std::string& appName,
                           const std::optional<std::filesystem::path>& dataOverride,
                           const std::optional<std::filesystem::path>& configOverride) {
    AppPaths paths;
    // The slash binds tighter than the conditional, so an override is used as given, without
    // appName appended.
    paths.persistentData =
        dataOverride ? *dataOverride : BaseDirectory("XDG_DATA_HOME", ".local/share") / appName;
    paths.config = configOverride ? *configOverride : BaseDirectory("XDG_CONFIG_HOME", ".config") / appName;
    return paths;
}

} // namespace engine
