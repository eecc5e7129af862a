/*
 * Turns the JSON text of a sprite file into Sprite values that hold finished frame images, except
 * for mirrors, which carry only the name to copy. A sprite is built in layers: the base canvas
 * takes the picture, then pixel rows, then the draw list, and each entry in "frames" paints its
 * own rows and shapes over a copy of that base. With "frameSize" there is no layering and the
 * picture is cut into a grid instead. Mistakes are reported through fail on the JSON node at
 * fault, and the code after such a call relies on it not returning.
 */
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

namespace dreamarena::tools {

namespace {

constexpr int maxSpriteSide = 2048;

std::string spriteName(const JsonNode& node) {
    std::string name = node.string();
    bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold, so the character
        // is made unsigned first.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!valid) {
        node.fail(fmt::format("sprite name \"{}\" may only use letters, digits and '_'", name));
    }
    return name;
}

// Pixel rows painted over a picture of a known size; the rows must cover it exactly.
void paintRows(const JsonNode& rows, const Palette& palette, Image& canvas) {
    Image layer = decodePixelRows(rows, palette);
    // Once the sizes agree, the loops below can use the same x and y for both pictures.
    if (layer.width() != canvas.width() || layer.height() != canvas.height()) {
        rows.fail(fmt::format("rows make a {}x{} picture but the sprite is {}x{}", layer.width(),
                              layer.height(), canvas.width(), canvas.height()));
    }
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            canvas.blendPixel(x, y, layer.pixel(x, y));
        }
    }
}

void paintDrawList(const JsonNode& draw, const Palette& palette, const std::string& seedName, Image& canvas) {
    auto shapes = draw.elements();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The seed comes from the name and the place in the list, such as "Coin/0", so inserting
        // or moving a shape changes the seeds of the shapes after it.
        drawShape(shapes[i], palette, hashName(fmt::format("{}/{}", seedName, i)), canvas);
    }
}

// Takes the first size it can find: "size", the loaded picture, the sprite's own rows, then the
// rows of the first frame. Rows are decoded here just to be measured, and paintRows decodes them
// again. Later frames are not looked at, so one that differs fails in paintRows.
std::array<int, 2> spriteSize(const JsonNode& sprite, const Palette& palette,
                              const std::optional<Image>& picture) {
    if (auto size = sprite.find("size")) {
        auto [w, h] = size->integerPair();
        if (w < 1 || h < 1 || w > maxSpriteSide || h > maxSpriteSide) {
            size->fail(fmt::format("size must be between 1 and {} pixels on each side", maxSpriteSide));
        }
        return {w, h};
    }
    if (picture) {
        return {picture->width(), picture->height()};
    }
    if (auto rows = sprite.find("rows")) {
        Image decoded = decodePixelRows(*rows, palette);
        return {decoded.width(), decoded.height()};
    }
    // The array and emptiness tests must come before front(), which is undefined on an empty list.
    if (auto frames = sprite.find("frames"); frames && frames->isArray() && !frames->raw().empty()) {
        if (auto rows = frames->elements().front().find("rows")) {
            Image decoded = decodePixelRows(*rows, palette);
            return {decoded.width(), decoded.height()};
        }
    }
    sprite.fail("needs a \"size\" unless it has \"rows\" or an \"image\" to take the size from");
}

// Cuts the picture row by row from the top-left. A 64x32 picture with 16x16 frames gives 8 frames,
// and frame 4 starts at x 0, y 16.
std::vector<Image> sliceFrames(const JsonNode& frameSize, const Image& picture) {
    auto [w, h] = frameSize.integerPair();
    // The tests for values below 1 come first because the remainders would otherwise divide by
    // zero.
    if (w < 1 || h < 1 || picture.width() % w != 0 || picture.height() % h != 0) {
        frameSize.fail(fmt::format("{}x{} does not divide the {}x{} picture into whole frames", w, h,
                                   picture.width(), picture.height()));
    }
    std::vector<Image> frames;
    for (int y = 0; y < picture.height(); y += h) {
        for (int x = 0; x < picture.width(); x += w) {
            frames.push_back(picture.cropped(x, y, w, h));
        }
    }
    return frames;
}

Sprite parseSprite(const JsonNode& node, const Palette& palette, const std::filesystem::path& directory) {
    Sprite sprite;
    sprite.origin = fmt::format("{}: {}", node.file(), node.path());
    sprite.name = spriteName(node["name"]);

    // A mirror returns early with no frames, and any key besides these two is refused. Whether the
    // named sprite exists is not checked here.
    if (auto mirror = node.find("mirrorOf")) {
        node.allowKeys({"name", "mirrorOf"});
        sprite.mirrorOf = mirror->string();
        return sprite;
    }
    node.allowKeys({"name", "size", "pivot", "rows", "image", "frameSize", "draw", "frames"});
    if (node.has("rows") && node.has("image")) {
        node.fail("use either \"rows\" or \"image\" as the base picture, not both");
    }
    if (auto pivot = node.find("pivot")) {
        sprite.pivot = pivot->pair();
        if (sprite.pivot[0] < 0.0 || sprite.pivot[0] > 1.0 || sprite.pivot[1] < 0.0 ||
            sprite.pivot[1] > 1.0) {
            pivot->fail("pivot is a fraction of the frame: both values must be between 0 and 1");
        }
    }

    std::optional<Image> picture;
    if (auto image = node.find("image")) {
        picture = loadPng(directory / image->string());
    }
    if (auto frameSize = node.find("frameSize")) {
        // "rows" needs no test here: "frameSize" demands an image, and an image together with rows
        // was refused above.
        if (!picture || node.has("frames") || node.has("size") || node.has("draw")) {
            frameSize->fail("\"frameSize\" slices an \"image\" into frames and cannot be combined with "
                            "\"frames\", \"size\" or \"draw\"");
        }
        sprite.frames = sliceFrames(*frameSize, *picture);
        sprite.animated = true;
        return sprite;
    }

    auto [width, height] = spriteSize(node, palette, picture);
    Image base(width, height);
    if (picture) {
        // The two can differ just when "size" is written out, since otherwise spriteSize returned
        // the picture's own size.
        if (picture->width() != width || picture->height() != height) {
            node["image"].fail(fmt::format("picture is {}x{} but the sprite is {}x{}", picture->width(),
                                           picture->height(), width, height));
        }
        base = *picture;
    }
    if (auto rows = node.find("rows")) {
        paintRows(*rows, palette, base);
    }
    if (auto draw = node.find("draw")) {
        paintDrawList(*draw, palette, sprite.name, base);
    }

    auto frames = node.find("frames");
    if (!frames) {
        sprite.frames.push_back(base);
        return sprite;
    }
    auto frameNodes = frames->elements();
    if (frameNodes.empty()) {
        frames->fail("an animation needs at least one frame");
    }
    sprite.animated = true;
    for (std::size_t i = 0; i < frameNodes.size(); ++i) {
        const JsonNode& frameNode = frameNodes[i];
        frameNode.allowKeys({"rows", "draw"});
        // Every frame starts from the untouched base, so nothing painted in one frame carries over
        // to the next.
        Image frame = base;
        if (auto rows = frameNode.find("rows")) {
            paintRows(*rows, palette, frame);
        }
        if (auto draw = frameNode.find("draw")) {
            // The frame number is part of the seed name, so shape 0 of frame 1 is seeded by
            // "Coin_1/0" and noise can differ between frames.
            paintDrawList(*draw, palette, fmt::format("{}_{}", sprite.name, i), frame);
        }
        sprite.frames.push_back(std::move(frame));
    }
    return sprite;
}

} // namespace

std::vector<Sprite> parseSpriteFile(std::string_view text, const std::string& file, const Palette& inherited,
                                    const std::filesystem::path& directory) {
    JsonDocument document(text, file);
    JsonNode root = document.root();
    root.allowKeys({"palette", "sprites"});
    // The file's colours go into a copy, which must be complete before the first sprite is parsed.
    Palette palette = inherited;
    if (auto entries = root.find("palette")) {
        palette.add(*entries);
    }
    std::vector<Sprite> sprites;
    for (const JsonNode& node : root["sprites"].elements()) {
        sprites.push_back(parseSprite(node, palette, directory));
    }
    return sprites;
}

} // namespace dreamarena::tools
