#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which folders may see a third-party library through their headers: the engine wraps each library in
// the folders that talk to it, so that the game, and the rest of the engine, build against our types
// alone. A header outside a library's folders must not include it, directly or through any header of
// ours it includes. The JSON library stays in the engine; its forward declarations (json_fwd.hpp,
// behind engine/data/Declarations.h) are not the library: they declare the JSON type and nothing else.
struct Library {
    std::string name;
    std::regex header;               // an include of the library, as written between < and >
    std::vector<std::string> behind; // folders whose headers may include it
};

const std::vector<Library>& Libraries() {
    static const std::vector<Library> libraries = {
        {"SDL",
         std::regex(R"(^SDL2?[/_.].*)"),
         {"engine/platform", "engine/input", "engine/render", "engine/audio"}},
        {"Box2D", std::regex(R"(^box2d/.*)"), {"engine/physics"}},
        {"the JSON library", std::regex(R"(^nlohmann/(?!json_fwd\.hpp$).*)"), {"engine"}},
    };
    return libraries;
}

fs::path SourceRoot() {
    return fs::path(DREAMARENA_ASSET_DIR).parent_path();
}

// The includes of one file: ours ("engine/..." or "game/...") and the libraries' (<...>).
struct Includes {
    std::vector<std::string> ours;
    std::vector<std::string> libraries;
};

using IncludeTable = std::map<std::string, Includes>;

IncludeTable ReadIncludes() {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    IncludeTable table;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / top)) {
            if (entry.path().extension() != ".h") {
                continue;
            }
            Includes& includes = table[fs::relative(entry.path(), SourceRoot()).string()];
            std::ifstream file(entry.path());
            std::string line;
            while (std::getline(file, line)) {
                std::smatch match;
                if (std::regex_search(line, match, include)) {
                    (match[1] == "<" ? includes.libraries : includes.ours).push_back(match[2].str());
                }
            }
        }
    }
    return table;
}

// The first include chain from header to library, "a.h -> b.h -> <lib.h>", or none.
std::optional<std::string> ChainToLibrary(const IncludeTable& table, const std::string& header,
                                          const Library& library, std::set<std::string>& seen) {
    if (!seen.insert(header).second) {
        return std::nullopt;
    }
    const auto includes = table.find(header);
    if (includes == table.end()) {
        return std::nullopt;
    }
    for (const std::string& name : includes->second.libraries) {
        if (std::regex_match(name, library.header)) {
            return header + " -> <" + name + ">";
        }
    }
    for (const std::string& next : includes->second.ours) {
        if (auto chain = ChainToLibrary(table, next, library, seen)) {
            return header + " -> " + *chain;
        }
    }
    return std::nullopt;
}

bool IsBehind(const std::string& header, const Library& library) {
    for (const std::string& folder : library.behind) {
        if (header.rfind(folder + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

// A header outside a library's folders that reaches the library, with the chain that does.
struct Breach {
    std::string header;
    std::string chain; // "library: a.h -> b.h -> <lib.h>"
    bool operator==(const Breach&) const = default;
};

std::vector<Breach> Breaches(const IncludeTable& table) {
    std::vector<Breach> breaches;
    for (const auto& [header, includes] : table) {
        for (const Library& library : Libraries()) {
            if (IsBehind(header, library)) {
                continue;
            }
            std::set<std::string> seen;
            if (auto chain = ChainToLibrary(table, header, library, seen)) {
                breaches.push_back({header, library.name + ": " + *chain});
            }
        }
    }
    return breaches;
}

TEST(ThirdPartyIncludes, LibrariesStayBehindTheirEngineFolders) {
    const IncludeTable table = ReadIncludes();
    ASSERT_GT(table.size(), 100U) << "the headers were not found under " << SourceRoot();
    for (const Breach& breach : Breaches(table)) {
        ADD_FAILURE() << breach.header << " includes " << breach.chain;
    }
}

TEST(ThirdPartyIncludes, TheRegistryHeaderLeavesTheJsonLibraryOut) {
    const IncludeTable table = ReadIncludes();
    // A source that only declares fields (a component, a table entry, a file's record) parses none of it.
    for (const char* header : {"engine/data/Declarations.h", "engine/data/TypeRegistry.h",
                               "engine/data/FieldCodec.h", "engine/data/AssetDatabase.h"}) {
        std::set<std::string> seen;
        const auto chain = ChainToLibrary(table, header, Libraries()[2], seen);
        EXPECT_FALSE(chain.has_value()) << "includes " << chain.value_or("");
    }
}

TEST(ThirdPartyIncludes, AChainIsFollowedThroughOurHeadersAndNamed) {
    const IncludeTable table = {
        {"game/a/A.h", {{"engine/b/B.h"}, {"vector"}}},
        {"engine/b/B.h", {{"engine/c/C.h", "game/a/A.h"}, {}}},
        {"engine/c/C.h", {{}, {"nlohmann/json_fwd.hpp", "box2d/b2_world.h"}}},
        {"engine/physics/D.h", {{"engine/c/C.h"}, {}}},
        {"engine/input/E.h", {{}, {"SDL_scancode.h", "nlohmann/json.hpp"}}},
        {"game/f/F.h", {{"engine/input/E.h"}, {}}},
    };
    const std::vector<Breach> expected = {
        {"engine/b/B.h", "Box2D: engine/b/B.h -> engine/c/C.h -> <box2d/b2_world.h>"},
        {"engine/c/C.h", "Box2D: engine/c/C.h -> <box2d/b2_world.h>"},
        {"game/a/A.h", "Box2D: game/a/A.h -> engine/b/B.h -> engine/c/C.h -> <box2d/b2_world.h>"},
        {"game/f/F.h", "SDL: game/f/F.h -> engine/input/E.h -> <SDL_scancode.h>"},
        {"game/f/F.h", "the JSON library: game/f/F.h -> engine/input/E.h -> <nlohmann/json.hpp>"},
    };
    EXPECT_EQ(Breaches(table), expected);
}

} // namespace
