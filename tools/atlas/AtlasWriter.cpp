/*
 * Turns a packed atlas into the two files the game loads, a picture and a JSON table of where each
 * frame lies in it. WriteAtlas saves the picture first, then writes the text that AtlasFrameTable
 * builds. Both files take the atlas name, and the table refers to the picture by that name, so the
 * two must stay in one folder.
 */
#include "atlas/AtlasWriter.h"

#include "atlas/Png.h"
#include "common/SourceError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/render/AtlasTable.h"

#include <fmt/format.h>
#include <fstream>

namespace tools {

std::string AtlasFrameTable(const std::string& atlasName, int pixelsPerUnit, const PackedAtlas& packed) {
    // One frame per line, in packing order, keeps the table readable and its changes easy to review;
    // each frame is written through the table's declared fields, as the game reads them.
    std::string table = fmt::format("{{\"image\": {}, \"pixelsPerUnit\": {}, \"frames\": {{",
                                    engine::Json(atlasName + ".png").dump(), pixelsPerUnit);
    for (std::size_t i = 0; i < packed.frames.size(); ++i) {
        const PackedFrame& frame = packed.frames[i];
        const engine::AtlasFrame written{
            frame.x,
            frame.y,
            frame.width,
            frame.height,
            {static_cast<float>(frame.pivot[0]), static_cast<float>(frame.pivot[1])}};
        engine::Json entry;
        engine::FieldCodec<engine::AtlasFrame>::Encode(written, entry);
        // Names go through Json::dump, which adds the quotes and escapes special characters. The
        // comma comes before each entry but the first, so none trails the last.
        table +=
            fmt::format("{}\n  {}: {}", i == 0 ? "" : ",", engine::Json(frame.name).dump(), entry.dump());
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
    // A stream that failed to open also tests false here, so one check covers both opening and
    // writing.
    if (!stream) {
        throw SourceError(fmt::format("{}: cannot write file", tablePath.string()));
    }
}

} // namespace tools
