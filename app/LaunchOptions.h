#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct LaunchOptions {
    // The longest run --frames may ask for: about 190 days at 60 frames a second.
    static constexpr uint64_t kMaxFrames = 1'000'000'000;
    // The highest frame-rate cap --frame-rate takes.
    static constexpr uint32_t kMaxFrameRate = 1000;

    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<std::string> scene;
    uint32_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configDir;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> eventsFile;
    // The run ends with the frame in which the game writes this event (with eventsFile).
    std::optional<std::string> untilEvent;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> inputScript;
    std::optional<std::filesystem::path> font;
    std::vector<std::filesystem::path> assetDirs;
    std::optional<std::filesystem::path> recordFile;
    std::optional<std::filesystem::path> replayFile;
    bool autoplay = false;
    // The bot plays as a newcomer would (implies autoplay).
    bool autoplayNovice = false;
    bool hard = false;
    bool windowed = false;
    bool fullscreen = false;
    // In a window, the most frames a second (0: as many as the machine draws); none: the game's own cap.
    std::optional<uint32_t> frameRate;

    // The asset folders to read: those given, or the built-in ones.
    std::vector<std::filesystem::path> AssetFolders() const;
};

// Parses the command line. Returns the options, or the exit code when the program should stop at once
// (after --help or --version: 0; after a bad option: 2, with the message on stderr). A bad option is
// one the game does not know, a value of the wrong form or out of range, an empty file or folder name,
// or a scene that is not in the game's scene list.
struct ParseResult {
    std::optional<LaunchOptions> options;
    int exitCode = 0;
};
ParseResult ParseCommandLine(int argc, char** argv, const std::string& version);

} // namespace app
