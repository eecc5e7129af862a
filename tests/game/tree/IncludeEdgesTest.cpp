#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Which folders the sources of a folder may include besides their own: the layering of the tree. A
// folder is engine/<concern> or game/<subsystem> ("engine" and "game" for the files at their tops).
// Every game folder may include any engine folder; the engine never includes the game. An edge that is
// not here is refused: adding one is a design decision, made here on purpose and in review.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"engine",
     {"engine/audio", "engine/data", "engine/navigation", "engine/physics", "engine/render", "engine/ui"}},
    {"engine/audio", {"engine/core", "engine/data"}},
    {"engine/core", {"engine/data", "engine/routines", "engine/scene"}},
    {"engine/data", {"engine/core", "engine/platform"}},
    {"engine/input", {"engine/core", "engine/data", "engine/platform", "engine/render", "engine/ui"}},
    {"engine/navigation", {"engine/core", "engine/data", "engine/physics"}},
    {"engine/physics", {"engine/core", "engine/data"}},
    {"engine/platform", {"engine/core", "engine/data"}},
    {"engine/render", {"engine/core", "engine/data", "engine/platform", "engine/ui"}},
    {"engine/routines", {"engine/core"}},
    {"engine/scene", {"engine/core", "engine/data", "engine/platform", "engine/routines"}},
    {"engine/ui", {"engine/core", "engine/data", "engine/input", "engine/render"}},
    {"game",
     {"game/audio", "game/bosses", "game/camera", "game/combat", "game/core", "game/persistence",
      "game/player", "game/round", "game/services", "game/ui"}},
    {"game/audio", {"game/persistence"}},
    {"game/autoplay", {"game/bosses", "game/combat", "game/core", "game/player", "game/round"}},
    {"game/bosses", {"game/camera", "game/combat", "game/core", "game/player", "game/round"}},
    {"game/camera", {"game/core"}},
    {"game/combat", {"game/audio", "game/core", "game/player", "game/round"}},
    {"game/core", {"game/audio", "game/persistence", "game/round", "game/services"}},
    {"game/persistence", {"game/core"}},
    {"game/player", {"game/combat", "game/core", "game/persistence", "game/round"}},
    {"game/round", {"game/audio", "game/camera", "game/core", "game/persistence", "game/player", "game/ui"}},
    {"game/services", {"game/core", "game/ui"}},
    {"game/ui", {"game/audio", "game/combat", "game/core", "game/persistence", "game/round"}},
};

fs::path SourceRoot() {
    return fs::path(DREAMARENA_ASSET_DIR).parent_path();
}

// "engine/physics/Collider.h" -> "engine/physics"; "game/GameTypes.h" -> "game".
std::string FolderOf(const fs::path& relative) {
    auto part = relative.begin();
    std::string folder = part->string();
    if (std::next(part) != relative.end() && std::next(std::next(part)) != relative.end()) {
        folder += "/" + std::next(part)->string();
    }
    return folder;
}

bool Allows(const std::string& from, const std::string& to) {
    if (from == to || (from.rfind("game", 0) == 0 && to.rfind("engine", 0) == 0)) {
        return true;
    }
    const auto rule = kAllowed.find(from);
    return rule != kAllowed.end() && rule->second.contains(to);
}

TEST(IncludeEdges, EveryIncludeBetweenFoldersIsInTheTable) {
    const std::regex include(R"(^\s*#\s*include\s*"((engine|game)/[^"]+)\")");
    int sources = 0;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / top)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".h" && path.extension() != ".cpp") {
                continue;
            }
            ++sources;
            const fs::path relative = fs::relative(path, SourceRoot());
            const std::string from = FolderOf(relative);
            EXPECT_TRUE(from.rfind("engine", 0) != 0 || kAllowed.contains(from))
                << from << " is a folder the table does not know";
            std::ifstream file(path);
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string to = FolderOf(fs::path(match[1].str()));
                EXPECT_TRUE(Allows(from, to))
                    << relative.string() << ":" << number << " includes " << match[1] << ": " << from
                    << " -> " << to << " is not an allowed edge";
            }
        }
    }
    EXPECT_GT(sources, 100) << "the sources were not found under " << SourceRoot();
}

} // namespace
