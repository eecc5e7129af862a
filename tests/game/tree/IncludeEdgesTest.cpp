#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which folders the sources of a folder may include besides their own: the layering of the tree. A
// folder is engine/<concern> or game/<subsystem> ("engine" and "game" for the files at their tops).
// Every game folder may include any engine folder; the engine never includes the game. An edge that is
// not here is refused, and so is any cycle of folders: adding an edge is a design decision, made here on
// purpose and in review.
//
// The engine, from the bottom up: core (objects, steps, routines, files, log); data (JSON, templates,
// types, assets); platform (application, user folders, preferences, event log); then audio, physics and
// scene, each on those; navigation on physics; render on platform; input on render; ui on input and
// render; the files at the top of engine/ on everything. The game, from the bottom up: core,
// persistence, audio, camera, combat, player, ui, round, services, bosses, autoplay, then the files at
// the top of game/.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"engine",
     {"engine/audio", "engine/data", "engine/navigation", "engine/physics", "engine/render", "engine/ui"}},
    {"engine/core", {}},
    {"engine/data", {"engine/core"}},
    {"engine/platform", {"engine/core", "engine/data"}},
    {"engine/audio", {"engine/core", "engine/data"}},
    {"engine/physics", {"engine/core", "engine/data"}},
    {"engine/scene", {"engine/core", "engine/data", "engine/platform"}},
    {"engine/navigation", {"engine/core", "engine/data", "engine/physics"}},
    {"engine/render", {"engine/core", "engine/data", "engine/platform"}},
    {"engine/input", {"engine/core", "engine/data", "engine/render"}},
    {"engine/ui", {"engine/core", "engine/data", "engine/input", "engine/render"}},
    {"game",
     {"game/audio", "game/bosses", "game/camera", "game/combat", "game/core", "game/persistence",
      "game/player", "game/round", "game/services", "game/ui"}},
    {"game/audio", {"game/core", "game/persistence"}},
    {"game/autoplay", {"game/bosses", "game/combat", "game/core", "game/player", "game/round"}},
    {"game/bosses", {"game/audio", "game/camera", "game/combat", "game/core", "game/player", "game/round"}},
    {"game/camera", {"game/core"}},
    {"game/combat", {"game/audio", "game/core", "game/persistence"}},
    {"game/core", {}},
    {"game/persistence", {"game/core"}},
    {"game/player", {"game/audio", "game/combat", "game/core", "game/persistence"}},
    {"game/round", {"game/audio", "game/camera", "game/core", "game/persistence", "game/player", "game/ui"}},
    {"game/services", {"game/core", "game/ui"}},
    {"game/ui", {"game/audio", "game/combat", "game/core", "game/persistence"}},
};

// The parent of the asset folder must hold engine and game, because the walk and the relative
// paths both start there. The macro must not end in a slash: parent_path() of "/x/assets/" is
// "/x/assets", not "/x".
fs::path SourceRoot() {
    return fs::path(DREAMARENA_ASSET_DIR).parent_path();
}

// "engine/physics/Collider.h" -> "engine/physics"; "game/GameTypes.h" -> "game".
std::string FolderOf(const fs::path& relative) {
    // begin() is dereferenced unchecked, so the path must not be empty.
    auto part = relative.begin();
    std::string folder = part->string();
    // A second part counts as a folder only if something follows it, since the last part is the
    // file name. Deeper folders fold into their second level: "engine/physics/shapes/Box.h" gives
    // "engine/physics".
    if (std::next(part) != relative.end() && std::next(std::next(part)) != relative.end()) {
        folder += "/" + std::next(part)->string();
    }
    return folder;
}

bool Allows(const std::string& from, const std::string& to) {
    // rfind(x, 0) == 0 is a starts-with test. It lets "game/ui" reach "engine/core" without a
    // table entry, and a folder reach itself.
    if (from == to || (from.rfind("game", 0) == 0 && to.rfind("engine", 0) == 0)) {
        return true;
    }
    const auto rule = kAllowed.find(from);
    return rule != kAllowed.end() && rule->second.contains(to);
}

// An include from one folder into another, with the first place that makes it.
struct FolderEdge {
    std::string from;
    std::string to;
    std::string where;
};

// Every include between two folders of engine/ and game/, in file order.
std::vector<FolderEdge> IncludesBetweenFolders() {
    const std::regex include(R"(^\s*#\s*include\s*"((engine|game)/[^"]+)\")");
    std::vector<FolderEdge> edges;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / top)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".h" && path.extension() != ".cpp") {
                continue;
            }
            const fs::path relative = fs::relative(path, SourceRoot());
            const std::string from = FolderOf(relative);
            std::ifstream file(path);
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string to = FolderOf(fs::path(match[1].str()));
                if (to != from) {
                    edges.push_back(
                        {from, to,
                         relative.string() + ":" + std::to_string(number) + " includes " + match[1].str()});
                }
            }
        }
    }
    return edges;
}

using Graph = std::map<std::string, std::map<std::string, std::string>>;

// The folder graph of the table and the sources: for each edge, one include that makes it, or a note
// that only the table allows it.
Graph FolderGraph(const std::map<std::string, std::set<std::string>>& allowed,
                  const std::vector<FolderEdge>& includes) {
    Graph graph;
    for (const auto& [from, targets] : allowed) {
        for (const std::string& to : targets) {
            graph[from][to] = "allowed by the table";
        }
    }
    for (const FolderEdge& edge : includes) {
        auto [place, added] = graph[edge.from].try_emplace(edge.to, edge.where);
        if (!added && place->second == "allowed by the table") {
            place->second = edge.where;
        }
    }
    return graph;
}

// Every cycle a depth-first search meets, each as its folder path with the include behind each edge.
std::vector<std::string> Cycles(const Graph& graph) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycles;
    const auto describe = [&](size_t first, const std::string& back) {
        std::string folders = path[first];
        std::string places;
        for (size_t i = first; i < path.size(); ++i) {
            const std::string& next = i + 1 < path.size() ? path[i + 1] : back;
            folders += " -> " + next;
            places += "\n  " + path[i] + " -> " + next + ": " + graph.at(path[i]).at(next);
        }
        return folders + places;
    };
    const std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        if (const auto edges = graph.find(folder); edges != graph.end()) {
            for (const auto& [to, where] : edges->second) {
                if (marks[to] == Mark::OnPath) {
                    const auto first = std::find(path.begin(), path.end(), to) - path.begin();
                    cycles.push_back(describe(static_cast<size_t>(first), to));
                } else if (marks[to] == Mark::Unseen) {
                    visit(to);
                }
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
    };
    for (const auto& [folder, edges] : graph) {
        if (marks[folder] == Mark::Unseen) {
            visit(folder);
        }
    }
    return cycles;
}

TEST(IncludeEdges, EveryIncludeBetweenFoldersIsInTheTable) {
    const std::vector<FolderEdge> includes = IncludesBetweenFolders();
    std::set<std::string> folders;
    for (const FolderEdge& edge : includes) {
        folders.insert(edge.from);
        EXPECT_TRUE(Allows(edge.from, edge.to))
            << edge.where << ": " << edge.from << " -> " << edge.to << " is not an allowed edge";
    }
    for (const std::string& folder : folders) {
        EXPECT_TRUE(folder.rfind("engine", 0) != 0 || kAllowed.contains(folder))
            << folder << " is a folder the table does not know";
    }
    EXPECT_GT(includes.size(), 100U) << "the sources were not found under " << SourceRoot();
}

TEST(IncludeEdges, FoldersDependOneWay) {
    for (const std::string& cycle : Cycles(FolderGraph(kAllowed, IncludesBetweenFolders()))) {
        ADD_FAILURE() << "folder cycle: " << cycle;
    }
}

TEST(IncludeEdges, TheCycleCheckFindsAndPlacesACycle) {
    const std::map<std::string, std::set<std::string>> allowed = {
        {"game/a", {"game/b"}}, {"game/b", {"game/c"}}, {"game/c", {"game/a"}}, {"game/d", {"game/a"}}};
    const std::vector<FolderEdge> includes = {{"game/c", "game/a", "game/c/C.cpp:3 includes game/a/A.h"}};
    const std::vector<std::string> cycles = Cycles(FolderGraph(allowed, includes));
    ASSERT_EQ(cycles.size(), 1U);
    EXPECT_EQ(cycles[0], "game/a -> game/b -> game/c -> game/a"
                         "\n  game/a -> game/b: allowed by the table"
                         "\n  game/b -> game/c: allowed by the table"
                         "\n  game/c -> game/a: game/c/C.cpp:3 includes game/a/A.h");
    std::map<std::string, std::set<std::string>> broken = allowed;
    broken["game/b"].clear();
    EXPECT_TRUE(Cycles(FolderGraph(broken, includes)).empty()) << "taking one edge away breaks the cycle";
    // An include the table does not allow closes a cycle too.
    EXPECT_EQ(Cycles(FolderGraph({{"game/a", {"game/b"}}},
                                 {{"game/b", "game/a", "game/b/B.h:1 includes game/a/A.h"}}))
                  .size(),
              1U);
}

} // namespace
