#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace app {

ParseResult ParseCommandLine(int argc, char** argv, const std::string& version) {
    LaunchOptions options;
    CLI::App cli{"Dream Arena: a top-down arena shooter. Collect boxes, survive the portals' enemies, beat "
                 "the bosses.",
                 "dreamarena"};
    cli.set_version_flag("-v,--version", fmt::format("Dream Arena\n{}", version));
    cli.add_flag("--headless", options.headless,
                 "Run without a window or an audio device, at a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    auto* scene = cli.add_option("--scene", options.scene,
                                 "Start in this scene (after the start-up objects, without the login)");
    std::optional<int> stage;
    cli.add_option("--stage", stage, "Start in stage N: short for --scene Dream_N")
        ->check(CLI::NonNegativeNumber)
        ->excludes(scene);
    cli.add_flag("--hard", options.hard, "Start the session in hard mode");
    cli.add_option("--seed", options.seed, "Seed of the shared random source");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the save file (default: $XDG_DATA_HOME/dreamarena)");
    cli.add_option("--config-dir", options.configDir,
                   "Folder of the stored preferences (default: $XDG_CONFIG_HOME/dreamarena)");
    cli.add_option("--log", options.logFile, "Also write the log to this file");
    cli.add_option("--events", options.eventsFile,
                   "Write game events to this file, one JSON object per line");
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame to this PNG file (also headless)");
    cli.add_option("--font", options.font,
                   "Font file for the UI's text (default: a Chinese-capable font found by fontconfig)")
        ->check(CLI::ExistingFile);
    cli.add_option("--assets", options.assetDirs,
                   "Asset folders to read, in order (default: the built-in ones)");
    cli.add_flag("--autoplay", options.autoplay, "Let a bot play");
    auto* windowed = cli.add_flag("--windowed", options.windowed, "Start in a window");
    cli.add_flag("--fullscreen", options.fullscreen, "Start full screen")->excludes(windowed);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    if (stage) {
        options.scene = fmt::format("Dream_{}", *stage);
    }
    return {options, 0};
}

} // namespace app
