// dreamarena_atlas: builds PNG atlases and their frame tables from the sprite sources in assets/art.
//
//   dreamarena_atlas --output <dir> <atlas folder>...

#include "atlas/AtlasPacker.h"
#include "atlas/AtlasSource.h"
#include "atlas/AtlasWriter.h"
#include "common/SourceError.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

// Works in stages: all folders are loaded and their names checked together before the first atlas
// is written, so a source error or a name clash stops the run with no output. Packing and writing
// then go atlas by atlas, so a failure there can leave earlier atlases already on disk.
int main(int argc, char** argv) {
    using namespace tools;

    CLI::App app{"Builds sprite atlases (PNG + JSON frame table) from sprite source folders."};
    std::filesystem::path output;
    std::vector<std::filesystem::path> folders;
    app.add_option("-o,--output", output, "Folder for <atlas>.png and <atlas>.json")->required();
    app.add_option("atlases", folders, "Atlas source folders, each with an atlas.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    // The macro returns from main by itself on bad arguments and also for --help, with the exit
    // code CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    try {
        std::vector<AtlasSource> atlases;
        for (const auto& folder : folders) {
            atlases.push_back(LoadAtlasDirectory(folder));
        }
        RequireUniqueNames(atlases);
        for (const AtlasSource& atlas : atlases) {
            PackedAtlas packed = PackAtlas(atlas.frames);
            WriteAtlas(atlas.name, atlas.pixelsPerUnit, packed, output);
            fmt::print("atlas {}: {} frames, {}x{}\n", atlas.name, packed.frames.size(), packed.image.Width(),
                       packed.image.Height());
        }
    } catch (const SourceError& error) {
        // Both handlers print one line to stderr and return 1, so a calling build step sees the
        // failure.
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
    return 0;
}
