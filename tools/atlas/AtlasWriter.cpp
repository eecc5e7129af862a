#include "atlas/AtlasWriter.h"

#include "atlas/Png.h"
#include "common/SourceError.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace tools {

std::string AtlasFrameTable(const std::string& atlasName, int pixelsPerUnit, const PackedAtlas& packed) {
    // One frame per line keeps the table readable and its changes easy to review.
    std::string table = fmt::format("{{\"image\": {}, \"pixelsPerUnit\": {}, \"frames\": {{",
                                    nlohmann::json(atlasName + ".png").dump(), pixelsPerUnit);
    for (std::size_t i = 0; i < packed.frames.size(); ++i) {
        const PackedFrame& frame = packed.frames[i];
        nlohmann::ordered_json entry = {{"x", frame.x},
                                        {"y", frame.y},
                                        {"w", frame.width},
                                        {"h", frame.height},
                                        {"pivot", {frame.pivot[0], frame.pivot[1]}}};
        table +=
            fmt::format("{}\n  {}: {}", i == 0 ? "" : ",", nlohmann::json(frame.name).dump(), entry.dump());
    }
    return table + "\n}}\n";
}

void WriteAtlas(const std::string& atlasName, int pixelsPerUnit, const PackedAtlas& packed,
                const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    SavePng(packed.image, directory / (atlasName + ".png"));
    std::filesystem::path tablePath = directory / (atlasName + ".json");
    std::ofstream stream(tablePath, std::ios::binary);
    stream << AtlasFrameTable(atlasName, pixelsPerUnit, packed);
    if (!stream) {
        throw SourceError(fmt::format("{}: cannot write file", tablePath.string()));
    }
}

} // namespace tools
