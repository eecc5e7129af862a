/*
 * Turns the command line into LaunchOptions, or into an exit code when the program should stop.
 * Validators attached to the options check the form of each value while CLI11 parses. The checks
 * that need several options at once, the scene name and the output files, run after the parse but
 * inside the same try block, so their errors are printed and turned into an exit code in the same
 * way. The scene check reads its list from AssetFolders, so its answer depends on --assets.
 */
#include "app/LaunchOptions.h"

#include "app/OutputFiles.h"
#include "engine/core/FileKind.h"
#include "engine/data/AssetDatabase.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/stat.h>

namespace app {

namespace {
// A whole number written in plain digits (no sign, exponent or fraction) from min to max.
CLI::Validator WholeNumber(uint64_t min, uint64_t max) {
    // CLI11 takes an empty string as accepted and anything else as the error message. The limits
    // are captured by value because the validator outlives this call.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                             [](char c) { return c >= '0' && c <= '9'; });
            const auto parsed = std::from_chars(text.data(), end, value);
            // A number too big for 64 bits leaves value at 0, which a range starting at 0 would
            // let through, so the error code is tested as well as the range.
            if (!digits || parsed.ec != std::errc{} || parsed.ptr != end || value < min || value > max) {
                return fmt::format("\"{}\" is not a whole number from {} to {}", text, min, max);
            }
            return {};
        },
        fmt::format("{}..{}", min, max), "WHOLE NUMBER");
}

// File and folder names: an empty one would silently mean the working folder.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "the name is empty" : std::string(); }, "",
    "NOT EMPTY");

// A file the game reads whole: a device or a FIFO would never end or never start, so it must be a
// regular file.
const CLI::Validator kRegularFile(
    [](std::string& text) -> std::string {
        struct stat info {};
        // stat follows links, so a link to a regular file is accepted.
        if (::stat(text.c_str(), &info) != 0) {
            return errno == ENOENT ? fmt::format("\"{}\" does not exist", text)
                                   : fmt::format("\"{}\" cannot be read: {}", text, std::strerror(errno));
        }
        if (S_ISREG(info.st_mode)) {
            return {};
        }
        return fmt::format("\"{}\" is {}", text, engine::NotARegularFile(info.st_mode));
    },
    "FILE", "REGULAR FILE");

// The scene list for the help text.
std::string SceneList(const LaunchOptions& options) {
    // Called while the options are still being declared, so the help text lists the scenes of the
    // default folders even when --assets is given. A failure becomes part of the text, and --help
    // still works.
    const auto scenes = engine::AssetDatabase::SceneNames(options.AssetFolders());
    return scenes ? fmt::format("{}", fmt::join(*scenes, ", ")) : "none can be listed: " + scenes.error();
}

// A scene is named from the game's scene list, never given as a path.
void CheckScene(const LaunchOptions& options) {
    if (!options.scene) {
        return;
    }
    const auto scenes = engine::AssetDatabase::SceneNames(options.AssetFolders());
    if (!scenes) {
        return; // bad data, which the load reports naming the file
    }
    // A --stage value is checked here too: it has been turned into a scene name by the time this
    // runs.
    if (std::find(scenes->begin(), scenes->end(), *options.scene) == scenes->end()) {
        throw CLI::ValidationError("--scene", fmt::format("no scene named \"{}\"; the scenes are {}",
                                                          *options.scene, fmt::join(*scenes, ", ")));
    }
}
} // namespace

std::vector<std::filesystem::path> LaunchOptions::AssetFolders() const {
    // Folders that were given replace the built-in ones; they are not added to them.
    if (!assetDirs.empty()) {
        return assetDirs;
    }
    // An installed game reads the data installed beside it (<prefix>/share/dreamarena), a built one
    // the tree it was built from.
    if (char* base = SDL_GetBasePath()) {
        // SDL hands over a string the caller must free, so it is copied into the path first.
        const std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "dreamarena";
        SDL_free(base);
        std::error_code error;
        // With the error code argument a missing or unreadable folder gives false and does not
        // throw, and the built-in folders are used. Only "assets" is tested; "generated" is
        // returned along with it.
        if (std::filesystem::is_directory(installed / "assets", error)) {
            // Normalising removes the step up: a program in /opt/game/bin reads
            // /opt/game/share/dreamarena/assets.
            return {(installed / "assets").lexically_normal(), (installed / "generated").lexically_normal()};
        }
    }
    return {DREAMARENA_ASSET_DIR, DREAMARENA_GENERATED_DIR};
}

ParseResult ParseCommandLine(int argc, char** argv, const std::string& version) {
    // CLI11 keeps references to these fields and writes to them during the parse, so this object
    // must stay in place until the parse is over.
    LaunchOptions options;
    CLI::App cli{"Dream Arena: a top-down arena shooter. Collect boxes, survive the portals' enemies, beat "
                 "the bosses.",
                 "dreamarena"};
    // The version and help flags end the parse with an exception as well, which the catch block
    // below turns into exit code 0.
    cli.set_version_flag("-v,--version", fmt::format("Dream Arena\n{}", version));
    cli.add_flag("--headless", options.headless,
                 "Run without a window or an audio device, at a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames")
        ->check(WholeNumber(1, LaunchOptions::kMaxFrames));
    auto* scene =
        cli.add_option("--scene", options.scene,
                       "Start in this scene, skipping the start chain (consent, logo, login): the start-up "
                       "objects are made as \"StartUp\" makes them, without the login. Scenes: " +
                           SceneList(options));
    // Kept apart from options.scene and optional, so that "--stage 0" differs from no stage at
    // all.
    std::optional<uint32_t> stage;
    auto* stageOption = cli.add_option("--stage", stage, "Start in stage N: short for --scene Dream_N")
                            ->check(WholeNumber(0, std::numeric_limits<uint32_t>::max()))
                            ->excludes(scene);
    auto* hard = cli.add_flag("--hard", options.hard, "Start the session in hard mode");
    auto* seed = cli.add_option("--seed", options.seed, "Seed of the shared random source")
                     ->check(WholeNumber(0, std::numeric_limits<uint32_t>::max()));
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the save file (default: $XDG_DATA_HOME/dreamarena)")
        ->check(kNotEmpty);
    cli.add_option("--config-dir", options.configDir,
                   "Folder of the stored preferences (default: $XDG_CONFIG_HOME/dreamarena)")
        ->check(kNotEmpty);
    cli.add_option("--log", options.logFile, "Also write the log to this file")->check(kNotEmpty);
    // The pointer is kept because --until-event is refused without --events: the event that ends
    // the run is one written to that file.
    auto* events = cli.add_option("--events", options.eventsFile,
                                  "Write game events to this file, one JSON object per line")
                       ->check(kNotEmpty);
    cli.add_option("--until-event", options.untilEvent,
                   "End the run with the frame in which the game writes this event (for example boss_killed)")
        ->check(kNotEmpty)
        ->needs(events);
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame to this PNG file (also headless)")
        ->check(kNotEmpty);
    auto* input =
        cli.add_option("--input", options.inputScript,
                       "Play input from this file through the game's input path (\"FRAME key NAME\" or "
                       "\"FRAME text CHARACTERS\" a line)")
            ->check(kNotEmpty)
            ->check(kRegularFile);
    cli.add_option("--font", options.font,
                   "Font file for the UI's text (default: a Chinese-capable font found by fontconfig)")
        ->check(kNotEmpty)
        ->check(kRegularFile);
    cli.add_option("--assets", options.assetDirs,
                   "Asset folders to read, in order (default: the built-in ones)")
        ->check(kNotEmpty)
        ->check(CLI::ExistingDirectory);
    auto* autoplay = cli.add_flag("--autoplay", options.autoplay, "Let a bot play");
    auto* novice = cli.add_flag("--autoplay-novice", options.autoplayNovice,
                                "Let a clumsy bot play, one that dodges nothing and aims loosely (for "
                                "measuring how a newcomer fares)");
    cli.add_option("--record", options.recordFile,
                   "Record every input event with its frame, the seed and the version to this file")
        ->check(kNotEmpty);
    // A recording brings its own seed, scene, difficulty and input, so each option that would set
    // one of these is excluded, and so are the bots. The exclusions need the option pointers
    // gathered above, so --replay has to be declared after those options.
    cli.add_option(
           "--replay", options.replayFile,
           "Play a recording back (its seed, scene and difficulty, the input of each frame), headless or in "
           "a window")
        ->check(kNotEmpty)
        ->check(kRegularFile)
        ->excludes(seed)
        ->excludes(hard)
        ->excludes(scene)
        ->excludes(stageOption)
        ->excludes(autoplay)
        ->excludes(novice)
        ->excludes(input);
    auto* windowed = cli.add_flag("--windowed", options.windowed, "Start in a window");
    cli.add_flag("--fullscreen", options.fullscreen, "Start full screen")->excludes(windowed);
    cli.add_option("--frame-rate", options.frameRate,
                   "In a window, draw at most this many frames a second, 0 for as many as the machine can "
                   "(for measuring; default: the game's own cap of 120)")
        ->check(WholeNumber(0, LaunchOptions::kMaxFrameRate));
    try {
        cli.parse(argc, argv);
        // The novice flag also sets autoplay, so code that only asks whether a bot plays needs to
        // test one field.
        options.autoplay = options.autoplay || options.autoplayNovice;
        // Has to come before CheckScene: "--stage 7" becomes the scene "Dream_7", which is then
        // looked up like a name given with --scene.
        if (stage) {
            options.scene = fmt::format("Dream_{}", *stage);
        }
        CheckScene(options);
        // Runs last because the files it compares depend on the finished options, such as
        // --data-dir. ValidationError is a kind of ParseError, so the throw lands in the catch
        // below.
        if (const engine::Outcome writable = CheckOutputFiles(options); !writable) {
            throw CLI::ValidationError(writable.error());
        }
    } catch (const CLI::ParseError& error) {
        // Prints the help, the version or the error message. CLI11 has a separate code for each
        // kind of error; callers here see only 0 or 2.
        const int code = cli.exit(error);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    return {options, 0};
}

} // namespace app
