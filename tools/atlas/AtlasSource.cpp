/*
 * Turns a folder of JSON files into one atlas description with named frames. Loading reads the
 * settings first, because the palette they give is needed to parse the sprite files, and then
 * hands the sprites of all files to assembly together. Only there are mirrors resolved and
 * animation frames numbered, so a sprite can mirror one from another file. Problems in names or
 * references are thrown as SourceError with the place they came from.
 */
#include "atlas/AtlasSource.h"

#include "common/SourceError.h"
#include "common/SourceFields.h"
#include "common/TextFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <set>

namespace tools {

namespace {

// An atlas's palette: written out in place, or the name of a file that several atlases share.
struct PaletteSetting {
    std::optional<std::string> file; // relative to the atlas folder
    Palette entries;
};

// The JSON type decides the form: a string is kept as a file name and loaded later, when the atlas
// folder is known, and anything else must decode as a palette.
struct PaletteSettingCodec : engine::ValueCodec<PaletteSetting> {
    static PaletteSetting Decode(const engine::Json& json, engine::DecodeContext& context) {
        if (json.is_string()) {
            return {engine::FieldCodec<std::string>::Decode(json, context), {}};
        }
        return {std::nullopt, PaletteCodec::Decode(json, context)};
    }
};

// atlas.json.
struct AtlasSettings {
    int pixelsPerUnit = 0;
    PaletteSetting palette;

    static void Declare(engine::RecordFields<AtlasSettings>& fields) {
        fields
            .Required("pixelsPerUnit", &AtlasSettings::pixelsPerUnit,
                      "a whole number of pixels from 1 to 1024", engine::InRange<1, 1024>)
            .Field<PaletteSettingCodec>("palette", &AtlasSettings::palette);
    }
};

// Needs mirrorOf to be set. It searches the whole list, so the original may come after its mirror.
// Naming another mirror is refused, which also catches a sprite that mirrors itself. The returned
// reference points into the given vector.
const Sprite& FindSprite(const std::vector<Sprite>& sprites, const Sprite& mirror) {
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const Sprite& s) { return s.name == *mirror.mirrorOf; });
    if (it == sprites.end()) {
        throw SourceError(fmt::format("{}: mirrorOf names \"{}\", which is not a sprite of this atlas",
                                      mirror.origin, *mirror.mirrorOf));
    }
    if (it->mirrorOf) {
        throw SourceError(
            fmt::format("{}: mirrorOf names \"{}\", which is itself a mirror; name the original",
                        mirror.origin, *mirror.mirrorOf));
    }
    return *it;
}

} // namespace

AtlasSource AssembleAtlas(std::string name, int pixelsPerUnit, const std::vector<Sprite>& sprites) {
    AtlasSource atlas{std::move(name), pixelsPerUnit, {}};
    // Sprite names are checked before any lookup, so FindSprite has at most one match. This also
    // catches a still "Box" beside an animated "Box", whose frame names would differ.
    std::map<std::string, const Sprite*> spriteNames;
    for (const Sprite& sprite : sprites) {
        auto [it, inserted] = spriteNames.emplace(sprite.name, &sprite);
        if (!inserted) {
            throw SourceError(fmt::format("{}: sprite name \"{}\" is already used by {}", sprite.origin,
                                          sprite.name, it->second->origin));
        }
    }
    for (const Sprite& sprite : sprites) {
        const Sprite& original = sprite.mirrorOf ? FindSprite(sprites, sprite) : sprite;
        // The pivot is a fraction of the frame, so flipping turns 0.25 into 0.75 across and leaves
        // the height alone.
        std::array<double, 2> pivot = original.pivot;
        if (sprite.mirrorOf) {
            pivot[0] = 1.0 - pivot[0];
        }
        for (std::size_t i = 0; i < original.frames.size(); ++i) {
            // The number depends on the animated flag and not on the frame count, so an animation
            // with a single frame is still called "Box_0". A mirror numbers its frames under its
            // own name.
            std::string frameName = original.animated ? fmt::format("{}_{}", sprite.name, i) : sprite.name;
            Image image = sprite.mirrorOf ? original.frames[i].FlippedHorizontally() : original.frames[i];
            atlas.frames.push_back(AtlasFrame{std::move(frameName), std::move(image), pivot, sprite.origin});
        }
    }
    if (atlas.frames.empty()) {
        throw SourceError(fmt::format("atlas \"{}\" has no sprites", atlas.name));
    }
    // Catches clashes that appear only after numbering, such as frame 0 of "Box" against a sprite
    // called "Box_0".
    RequireUniqueNames({atlas});
    return atlas;
}

// Frame names must be unique across all the given atlases, not just within each one. The map holds
// pointers into the argument, so the message can cite where the name was first used.
void RequireUniqueNames(const std::vector<AtlasSource>& atlases) {
    std::set<std::string> atlasNames;
    std::map<std::string, const AtlasFrame*> seen;
    for (const AtlasSource& atlas : atlases) {
        if (!atlasNames.insert(atlas.name).second) {
            throw SourceError(fmt::format("two atlas folders are both named \"{}\"", atlas.name));
        }
        for (const AtlasFrame& frame : atlas.frames) {
            auto [it, inserted] = seen.emplace(frame.name, &frame);
            if (!inserted) {
                throw SourceError(fmt::format("{}: sprite name \"{}\" is already used by {}", frame.origin,
                                              frame.name, it->second->origin));
            }
        }
    }
}

AtlasSource LoadAtlasDirectory(const std::filesystem::path& directory) {
    std::filesystem::path settingsPath = directory / "atlas.json";
    if (!std::filesystem::is_regular_file(settingsPath)) {
        throw SourceError(fmt::format("{}: an atlas folder needs an atlas.json", directory.string()));
    }
    const auto settings = LoadSource<engine::FieldCodec<AtlasSettings>>(settingsPath);
    // The palette file is resolved against the atlas folder, not the working directory.
    const Palette palette = settings.palette.file
                                ? LoadSource<PaletteCodec>(directory / *settings.palette.file)
                                : settings.palette.entries;

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            entry.path().filename() != "atlas.json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the order of the frames the same
    // from run to run.
    std::sort(files.begin(), files.end());

    std::vector<Sprite> sprites;
    for (const auto& file : files) {
        auto parsed = ParseSpriteFile(ReadTextFile(file), file.string(), palette, directory);
        sprites.insert(sprites.end(), std::make_move_iterator(parsed.begin()),
                       std::make_move_iterator(parsed.end()));
    }
    // Made absolute and normalised because a path such as "." does not contain the folder's name.
    // Normalising can leave a trailing slash, as in "/art/game/", where the filename is empty; the
    // parent path then yields "game".
    std::string name = std::filesystem::absolute(directory).lexically_normal().filename().string();
    if (name.empty()) {
        name = std::filesystem::absolute(directory).lexically_normal().parent_path().filename().string();
    }
    return AssembleAtlas(std::move(name), settings.pixelsPerUnit, sprites);
}

} // namespace tools
