#pragma once

#include "app/LaunchOptions.h"

#include <filesystem>
#include <string>

namespace bench {

// The options of a headless run of scene with the autoplay bot, its save and preferences kept under
// folder so that no run sees another's (or the player's) files.
app::LaunchOptions AutoplayOptions(const std::filesystem::path& folder, std::string scene, bool hard);

} // namespace bench
