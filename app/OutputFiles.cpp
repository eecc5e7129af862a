/*
 * Checks the output files of a run against the file system and against each other before anything
 * is written. CheckOutputFiles first asks for each output whether it can be written, then compares
 * it with a growing list of taken files: the inputs, the game's own files and the outputs before
 * it. The comparison resolves links in the names and, where that finds no match, asks the file
 * system whether both names lead to one file. The first problem found is the one returned.
 */
#include "app/OutputFiles.h"

#include "app/GameHost.h"
#include "engine/core/OutputFile.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "game/persistence/SaveData.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/DesktopProtection.h"
#include "game/services/Xml.h"

#include <fmt/format.h>
#include <sys/stat.h>

namespace app {

namespace {
// Links deeper than this are a loop; the kernel gives up at the same depth.
constexpr int kMostLinks = 40;

// Follows links even where the last one points to a file not made yet. If /a/log links to a
// missing "new.txt", the result is /a/new.txt. Errors do not throw: the path reached so far is
// used.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::absolute(path, error);
    for (int links = 0; links < kMostLinks; ++links) {
        std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved, error);
        if (!error) {
            resolved = std::move(canonical);
        }
        // weakly_canonical leaves a link that points nowhere as it is: follow it by hand.
        if (std::filesystem::symlink_status(resolved, error).type() != std::filesystem::file_type::symlink) {
            break;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(resolved, error);
        if (error) {
            break;
        }
        // A relative target counts from the folder that holds the link, not from the working
        // folder.
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return resolved.lexically_normal();
}

std::string Describe(const NamedFile& file) {
    return fmt::format("{} \"{}\"", file.role, file.path.string());
}
} // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Comparing names comes first because it also works for files that do not exist yet, where
    // stat fails.
    if (Resolved(a) == Resolved(b)) {
        return true;
    }
    struct stat first {};
    struct stat second {};
    // Inode numbers are unique only within one device, so both numbers must match.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<NamedFile> GameFiles(const LaunchOptions& options) {
    const engine::AppPaths paths =
        engine::AppPaths::Resolve(GameHost::kAppName, options.dataDir, options.configDir);
    // The paths are only put together, with no test whether the files exist, so a save file not
    // made yet is protected too.
    return {
        {"the save file", paths.persistentData / game::SaveData::kFileName},
        {"the sign-in profile", paths.persistentData / game::DesktopLoginService::kProfileFile},
        {"the play-time record", paths.persistentData / game::DesktopProtection::kLedgerFile},
        {"the game's link file", paths.persistentData / game::Xml::kFileName},
        {"the preferences", paths.config / engine::Application::kPreferencesFile},
        {"the gamepad mappings", paths.config / GameHost::kGamepadMappingsFile},
    };
}

engine::Outcome CheckOutputFiles(const LaunchOptions& options) {
    std::vector<std::pair<NamedFile, engine::OutputKind>> outputs;
    const auto addOutput = [&outputs](const char* option, const std::optional<std::filesystem::path>& path,
                                      engine::OutputKind kind) {
        if (path) {
            outputs.push_back({{option, *path}, kind});
        }
    };
    addOutput("--log", options.logFile, engine::OutputKind::Stream);
    addOutput("--events", options.eventsFile, engine::OutputKind::Stream);
    addOutput("--record", options.recordFile, engine::OutputKind::Stream);
    addOutput("--screenshot", options.screenshot, engine::OutputKind::Whole);

    // All outputs pass this test before any are compared, so an unwritable file is reported ahead
    // of a clash.
    for (const auto& [output, kind] : outputs) {
        if (const engine::Outcome writable = engine::CheckOutput(output.path, kind); !writable) {
            return engine::Unexpected(fmt::format("{}: \"{}\" cannot be written: {}", output.role,
                                                  output.path.string(), writable.error()));
        }
    }

    // What an output must not be: the outputs before it, the inputs and the game's own files.
    std::vector<NamedFile> taken;
    for (const auto& [option, path] :
         {std::pair{"--replay", options.replayFile}, std::pair{"--input", options.inputScript},
          std::pair{"--font", options.font}}) {
        if (path) {
            taken.push_back({option, *path});
        }
    }
    for (NamedFile& file : GameFiles(options)) {
        taken.push_back(std::move(file));
    }
    for (const auto& [output, kind] : outputs) {
        // Anything can be thrown away into /dev/null at once.
        if (!engine::IsDevNull(output.path)) {
            for (const NamedFile& other : taken) {
                if (SameFile(output.path, other.path)) {
                    return engine::Unexpected(fmt::format("{} is the same file as {}; give another file",
                                                          Describe(output), Describe(other)));
                }
            }
        }
        // Added only after its own comparison, or it would clash with itself. With the same file
        // for --log and --events, the message names --events as the output and --log as the other
        // file.
        taken.push_back(output);
    }
    return {};
}

} // namespace app
