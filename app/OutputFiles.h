#pragma once

#include "app/LaunchOptions.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// A file the command line names or the game keeps, with what it is to the player ("--events",
// "the save file").
struct NamedFile {
    std::string role;
    std::filesystem::path path;
};

// Whether two names reach the same file: the same path once made absolute with every link followed
// (also a link to a file not made yet), or the same existing file through hard links.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The game's own files that the options' data and config folders hold (the defaults when not given):
// the save, the sign-in profile, the play-time record and the preferences, and the files it reads
// there.
std::vector<NamedFile> GameFiles(const LaunchOptions& options);

// Whether the outputs the options ask for (--log, --events, --record, --screenshot) can be written, or
// an error saying why not: each must be a file that can be written as it is used (see
// engine::CheckOutput; /dev/null only for the streams), and none may be the same file as another
// output, an input (--replay, --input, --font) or one of GameFiles. The message names the option and,
// for a clash, the other file. Nothing is opened or changed.
engine::Outcome CheckOutputFiles(const LaunchOptions& options);

} // namespace app
