#include "atlas/SpriteSource.h"

#include "atlas/PixelRows.h"
#include "atlas/Png.h"
#include "atlas/Shapes.h"
#include "common/JsonNode.h"
#include "common/Random.h"
#include "common/SourceError.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace tools {

namespace {

constexpr int kMaxSpriteSide = 2048;

std::string SpriteName(const JsonNode& node) {
    std::string name = node.String();
    bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!valid) {
        node.Fail(fmt::format("sprite name \"{}\" may only use letters, digits and '_'", name));
    }
    return name;
}

// Pixel rows painted over a picture of a known size; the rows must cover it exactly.
void PaintRows(const JsonNode& rows, const Palette& palette, Image& canvas) {
    Image layer = DecodePixelRows(rows, palette);
    if (layer.Width() != canvas.Width() || layer.Height() != canvas.Height()) {
        rows.Fail(fmt::format("rows make a {}x{} picture but the sprite is {}x{}", layer.Width(),
                              layer.Height(), canvas.Width(), canvas.Height()));
    }
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            canvas.BlendPixel(x, y, layer.Pixel(x, y));
        }
    }
}

void PaintDrawList(const JsonNode& draw, const Palette& palette, const std::string& seedName, Image& canvas) {
    auto shapes = draw.Elements();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        DrawShape(shapes[i], palette, HashName(fmt::format("{}/{}", seedName, i)), canvas);
    }
}

std::array<int, 2> SpriteSize(const JsonNode& sprite, const Palette& palette,
                              const std::optional<Image>& picture) {
    if (auto size = sprite.Find("size")) {
        auto [w, h] = size->IntegerPair();
        if (w < 1 || h < 1 || w > kMaxSpriteSide || h > kMaxSpriteSide) {
            size->Fail(fmt::format("size must be between 1 and {} pixels on each side", kMaxSpriteSide));
        }
        return {w, h};
    }
    if (picture) {
        return {picture->Width(), picture->Height()};
    }
    if (auto rows = sprite.Find("rows")) {
        Image decoded = DecodePixelRows(*rows, palette);
        return {decoded.Width(), decoded.Height()};
    }
    if (auto frames = sprite.Find("frames"); frames && frames->IsArray() && !frames->Raw().empty()) {
        if (auto rows = frames->Elements().front().Find("rows")) {
            Image decoded = DecodePixelRows(*rows, palette);
            return {decoded.Width(), decoded.Height()};
        }
    }
    sprite.Fail("needs a \"size\" unless it has \"rows\" or an \"image\" to take the size from");
}

std::vector<Image> SliceFrames(const JsonNode& frameSize, const Image& picture) {
    auto [w, h] = frameSize.IntegerPair();
    if (w < 1 || h < 1 || picture.Width() % w != 0 || picture.Height() % h != 0) {
        frameSize.Fail(fmt::format("{}x{} does not divide the {}x{} picture into whole frames", w, h,
                                   picture.Width(), picture.Height()));
    }
    std::vector<Image> frames;
    for (int y = 0; y < picture.Height(); y += h) {
        for (int x = 0; x < picture.Width(); x += w) {
            frames.push_back(picture.Cropped(x, y, w, h));
        }
    }
    return frames;
}

Sprite ParseSprite(const JsonNode& node, const Palette& palette, const std::filesystem::path& directory) {
    Sprite sprite;
    sprite.origin = node.Where();
    sprite.name = SpriteName(node["name"]);

    if (auto mirror = node.Find("mirrorOf")) {
        node.AllowKeys({"name", "mirrorOf"});
        sprite.mirrorOf = mirror->String();
        return sprite;
    }
    node.AllowKeys({"name", "size", "pivot", "rows", "image", "frameSize", "draw", "frames"});
    if (node.Has("rows") && node.Has("image")) {
        node.Fail("use either \"rows\" or \"image\" as the base picture, not both");
    }
    if (auto pivot = node.Find("pivot")) {
        sprite.pivot = pivot->Pair();
        if (sprite.pivot[0] < 0.0 || sprite.pivot[0] > 1.0 || sprite.pivot[1] < 0.0 ||
            sprite.pivot[1] > 1.0) {
            pivot->Fail("pivot is a fraction of the frame: both values must be between 0 and 1");
        }
    }

    std::optional<Image> picture;
    if (auto image = node.Find("image")) {
        picture = LoadPng(directory / image->String());
    }
    if (auto frameSize = node.Find("frameSize")) {
        if (!picture || node.Has("frames") || node.Has("size") || node.Has("draw")) {
            frameSize->Fail("\"frameSize\" slices an \"image\" into frames and cannot be combined with "
                            "\"frames\", \"size\" or \"draw\"");
        }
        sprite.frames = SliceFrames(*frameSize, *picture);
        sprite.animated = true;
        return sprite;
    }

    auto [width, height] = SpriteSize(node, palette, picture);
    Image base(width, height);
    if (picture) {
        if (picture->Width() != width || picture->Height() != height) {
            node["image"].Fail(fmt::format("picture is {}x{} but the sprite is {}x{}", picture->Width(),
                                           picture->Height(), width, height));
        }
        base = *picture;
    }
    if (auto rows = node.Find("rows")) {
        PaintRows(*rows, palette, base);
    }
    if (auto draw = node.Find("draw")) {
        PaintDrawList(*draw, palette, sprite.name, base);
    }

    auto frames = node.Find("frames");
    if (!frames) {
        sprite.frames.push_back(base);
        return sprite;
    }
    auto frameNodes = frames->Elements();
    if (frameNodes.empty()) {
        frames->Fail("an animation needs at least one frame");
    }
    sprite.animated = true;
    for (std::size_t i = 0; i < frameNodes.size(); ++i) {
        const JsonNode& frameNode = frameNodes[i];
        frameNode.AllowKeys({"rows", "draw"});
        Image frame = base;
        if (auto rows = frameNode.Find("rows")) {
            PaintRows(*rows, palette, frame);
        }
        if (auto draw = frameNode.Find("draw")) {
            PaintDrawList(*draw, palette, fmt::format("{}_{}", sprite.name, i), frame);
        }
        sprite.frames.push_back(std::move(frame));
    }
    return sprite;
}

} // namespace

std::vector<Sprite> ParseSpriteFile(std::string_view text, const std::string& file, const Palette& inherited,
                                    const std::filesystem::path& directory) {
    JsonDocument document(text, file);
    JsonNode root = document.Root();
    root.AllowKeys({"palette", "sprites"});
    Palette palette = inherited;
    if (auto entries = root.Find("palette")) {
        palette.Add(*entries);
    }
    std::vector<Sprite> sprites;
    for (const JsonNode& node : root["sprites"].Elements()) {
        sprites.push_back(ParseSprite(node, palette, directory));
    }
    return sprites;
}

} // namespace tools
