/*
 * Sets on a default LaunchOptions just what a headless bot run needs; the two folder paths are
 * only composed here, not created.
 */
#include "bench/AutoplayOptions.h"

#include <utility>

namespace bench {

app::LaunchOptions AutoplayOptions(const std::filesystem::path& folder, std::string scene, bool hard) {
    app::LaunchOptions options;
    options.headless = true;
    options.scene = std::move(scene);
    options.autoplay = true;
    options.hard = hard;
    options.dataDir = folder / "data";
    options.configDir = folder / "config";
    return options;
}

} // namespace bench
