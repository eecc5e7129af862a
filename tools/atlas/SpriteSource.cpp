/*
 * Turns the JSON text of one sprite file into painted frames. Decoding comes first: the codecs
 * check single keys, then combinations of keys, and keep the place of a value whose errors can
 * only show up later. ParseSpriteFile then extends the inherited palette and has BuildSprite paint
 * each record in a fixed order: picture, rows, draw list, then each frame over its own copy of
 * that result. Painting relies on the combination checks, since it dereferences optional keys
 * without testing them again. Mirrors pass through without frames.
 */
#include "atlas/SpriteSource.h"

#include "atlas/PixelRows.h"
#include "atlas/Png.h"
#include "atlas/Shapes.h"
#include "common/Random.h"
#include "common/SourceFields.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace tools {

namespace {

using engine::DecodeContext;
using engine::Json;
using engine::RecordFields;
using Size = std::array<int, 2>;

constexpr int kMaxSpriteSide = 2048;

// Letters, digits and '_', as the game's sprite names are written.
struct SpriteNameCodec : engine::ValueCodec<std::string> {
    // The empty test stands apart because all_of is true for an empty string. The cast matters
    // because isalnum is undefined for negative values, which a non-ASCII byte gives where char is
    // signed.
    static std::string Decode(const Json& json, DecodeContext& context) {
        std::string name = engine::FieldCodec<std::string>::Decode(json, context);
        bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        if (!valid) {
            context.Fail(fmt::format("sprite name \"{}\" may only use letters, digits and '_'", name));
        }
        return name;
    }
};

// Used for "size" only. "frameSize" is read as a plain integer pair and checked in SliceFrames,
// where the picture is known.
struct SizeCodec : engine::ValueCodec<Size> {
    static Size Decode(const Json& json, DecodeContext& context) {
        auto [w, h] = IntegerPairCodec::Decode(json, context);
        if (w < 1 || h < 1 || w > kMaxSpriteSide || h > kMaxSpriteSide) {
            context.Fail(fmt::format("size must be between 1 and {} pixels on each side", kMaxSpriteSide));
        }
        return {w, h};
    }
};

// Fraction of the frame, from its bottom-left corner.
struct PivotCodec : engine::ValueCodec<std::array<double, 2>> {
    static std::array<double, 2> Decode(const Json& json, DecodeContext& context) {
        auto pivot = PairCodec::Decode(json, context);
        if (pivot[0] < 0.0 || pivot[0] > 1.0 || pivot[1] < 0.0 || pivot[1] > 1.0) {
            context.Fail("pivot is a fraction of the frame: both values must be between 0 and 1");
        }
        return pivot;
    }
};

// A frame of an animation as written: its own rows and shapes over the sprite's picture.
struct FrameSource {
    // Without rows the frame keeps the sprite's base picture and only adds its own shapes.
    std::optional<PixelRows> rows;
    std::vector<Shape> draw;

    static void Declare(RecordFields<FrameSource>& fields) {
        fields.Field<OptionalCodec<PixelRowsCodec>>("rows", &FrameSource::rows)
            .Field("draw", &FrameSource::draw);
    }
};

// A named array rather than a literal, because a string literal cannot be a template argument.
constexpr char kNeedsFrame[] = "an animation needs at least one frame";

// A sprite as written: a picture of rows, an image or a size, shapes drawn over it, and frames; or a
// mirror of another sprite.
struct SpriteSource {
    std::string name;
    std::optional<std::string> mirrorOf;
    std::optional<Placed<Size>> size;
    std::optional<std::array<double, 2>> pivot;
    std::optional<PixelRows> rows;
    // Placed, like frameSize, because a wrong size is only found once the PNG is loaded, long
    // after decoding.
    std::optional<Placed<std::string>> image;
    std::optional<Placed<Size>> frameSize;
    std::optional<std::vector<Shape>> draw;
    std::optional<std::vector<FrameSource>> frames;
    // Not a key of the file: SpriteSourceCodec fills it in after the record is decoded, and it
    // becomes Sprite::origin.
    SourcePlace place;

    static void Declare(RecordFields<SpriteSource>& fields) {
        fields.Required<SpriteNameCodec>("name", &SpriteSource::name, "the sprite's name")
            .Field<OptionalCodec<engine::FieldCodec<std::string>>>("mirrorOf", &SpriteSource::mirrorOf)
            .Field<OptionalCodec<PlacedCodec<SizeCodec>>>("size", &SpriteSource::size)
            .Field<OptionalCodec<PivotCodec>>("pivot", &SpriteSource::pivot)
            .Field<OptionalCodec<PixelRowsCodec>>("rows", &SpriteSource::rows)
            .Field<OptionalCodec<PlacedCodec<engine::FieldCodec<std::string>>>>("image", &SpriteSource::image)
            .Field<OptionalCodec<PlacedCodec<IntegerPairCodec>>>("frameSize", &SpriteSource::frameSize)
            .Field<OptionalCodec<engine::FieldCodec<std::vector<Shape>>>>("draw", &SpriteSource::draw)
            .Field<OptionalCodec<NonEmptyListCodec<engine::FieldCodec<FrameSource>, kNeedsFrame>>>(
                "frames", &SpriteSource::frames);
    }
};

// A sprite's record and the checks that concern more than one of its keys.
struct SpriteSourceCodec : engine::ValueCodec<SpriteSource> {
    static SpriteSource Decode(const Json& json, DecodeContext& context) {
        SpriteSource sprite = engine::FieldCodec<SpriteSource>::Decode(json, context);
        sprite.place = SourcePlace::Of(context);
        // Handled before the other checks, since a mirror has no size of its own and would fail
        // the last one.
        if (sprite.mirrorOf) {
            if (sprite.size || sprite.pivot || sprite.rows || sprite.image || sprite.frameSize ||
                sprite.draw || sprite.frames) {
                context.Fail("a mirrored sprite has only a \"name\" and \"mirrorOf\"");
            }
            return sprite;
        }
        if (sprite.rows && sprite.image) {
            context.Fail("use either \"rows\" or \"image\" as the base picture, not both");
        }
        // "rows" needs no mention here: it is refused next to "image", which "frameSize" requires.
        // "pivot" remains allowed.
        if (sprite.frameSize && (!sprite.image || sprite.frames || sprite.size || sprite.draw)) {
            auto scope = context.Enter("frameSize");
            context.Fail(
                "\"frameSize\" slices an \"image\" into frames and cannot be combined with \"frames\", "
                "\"size\" or \"draw\"");
        }
        // Only the first frame can supply the size: if just the second one has rows, the sprite
        // still needs a "size". front() relies on the list codec refusing an empty "frames".
        const bool framesGiveSize = sprite.frames && sprite.frames->front().rows;
        if (!sprite.size && !sprite.image && !sprite.rows && !framesGiveSize) {
            context.Fail("needs a \"size\" unless it has \"rows\" or an \"image\" to take the size from");
        }
        return sprite;
    }
};

struct SpriteFile {
    Palette palette;
    std::vector<SpriteSource> sprites;

    static void Declare(RecordFields<SpriteFile>& fields) {
        fields.Field<PaletteCodec>("palette", &SpriteFile::palette)
            .Required<ListCodec<SpriteSourceCodec>>("sprites", &SpriteFile::sprites, "a list of sprites");
    }
};

// Width comes from the first line alone, so there must be at least one: two lines of three
// characters give {3, 2}.
Size RowsSize(const PixelRows& rows) {
    return {static_cast<int>(rows.lines.front().size()), static_cast<int>(rows.lines.size())};
}

// Pixel rows painted over a picture of a known size; the rows must cover it exactly.
void PaintRows(const PixelRows& rows, const Palette& palette, Image& canvas) {
    // Decoded into a layer of its own so that the size is compared before any canvas pixel
    // changes.
    Image layer = DecodePixelRows(rows, palette);
    if (layer.Width() != canvas.Width() || layer.Height() != canvas.Height()) {
        rows.place.Fail(fmt::format("rows make a {}x{} picture but the sprite is {}x{}", layer.Width(),
                                    layer.Height(), canvas.Width(), canvas.Height()));
    }
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            canvas.BlendPixel(x, y, layer.Pixel(x, y));
        }
    }
}

// Each shape's seed comes from the name and its index, such as "Coin/0" and "Coin/1". Inserting or
// reordering shapes therefore changes the seeds, and so the speckle, of those that move.
void PaintDrawList(const std::vector<Shape>& draw, const Palette& palette, const std::string& seedName,
                   Image& canvas) {
    for (std::size_t i = 0; i < draw.size(); ++i) {
        draw[i].Draw(palette, HashName(fmt::format("{}/{}", seedName, i)), canvas);
    }
}

// An explicit size wins, then the picture, then the sprite's rows, then the first frame's rows.
// The last line dereferences without a test because SpriteSourceCodec refuses a sprite that has
// none of these.
Size SpriteSize(const SpriteSource& sprite, const std::optional<Image>& picture) {
    if (sprite.size) {
        return sprite.size->value;
    }
    if (picture) {
        return {picture->Width(), picture->Height()};
    }
    return RowsSize(sprite.rows ? *sprite.rows : *sprite.frames->front().rows);
}

std::vector<Image> SliceFrames(const Placed<Size>& frameSize, const Image& picture) {
    auto [w, h] = frameSize.value;
    // The tests for values below 1 must stay in front, as they keep a zero from reaching the
    // remainder operations.
    if (w < 1 || h < 1 || picture.Width() % w != 0 || picture.Height() % h != 0) {
        frameSize.place.Fail(fmt::format("{}x{} does not divide the {}x{} picture into whole frames", w, h,
                                         picture.Width(), picture.Height()));
    }
    std::vector<Image> frames;
    // Frames are numbered along each row, then downwards: a 64x32 picture cut into 16x16 gives
    // eight, and frame 4 starts at (0, 16).
    for (int y = 0; y < picture.Height(); y += h) {
        for (int x = 0; x < picture.Width(); x += w) {
            frames.push_back(picture.Cropped(x, y, w, h));
        }
    }
    return frames;
}

// Paints a sprite's frames.
Sprite BuildSprite(const SpriteSource& source, const Palette& palette,
                   const std::filesystem::path& directory) {
    Sprite sprite;
    sprite.origin = source.place.Where();
    sprite.name = source.name;
    // Leaves frames empty and the pivot at its default; only the name, origin and mirrored sprite
    // are known at this point.
    if (source.mirrorOf) {
        sprite.mirrorOf = source.mirrorOf;
        return sprite;
    }
    sprite.pivot = source.pivot.value_or(sprite.pivot);

    std::optional<Image> picture;
    if (source.image) {
        picture = LoadPng(directory / source.image->value);
    }
    // Slices are taken straight from the picture, which the codec guarantees by requiring "image".
    // Nothing is painted over them.
    if (source.frameSize) {
        sprite.frames = SliceFrames(*source.frameSize, *picture);
        sprite.animated = true;
        return sprite;
    }

    auto [width, height] = SpriteSize(source, picture);
    Image base(width, height);
    if (picture) {
        // Can only differ when "size" was written, because otherwise the size was taken from this
        // picture.
        if (picture->Width() != width || picture->Height() != height) {
            source.image->place.Fail(fmt::format("picture is {}x{} but the sprite is {}x{}", picture->Width(),
                                                 picture->Height(), width, height));
        }
        base = *picture;
    }
    if (source.rows) {
        PaintRows(*source.rows, palette, base);
    }
    // Runs before the frames copy the base, so these shapes appear in every frame, beneath the
    // frame's own rows and shapes.
    if (source.draw) {
        PaintDrawList(*source.draw, palette, sprite.name, base);
    }

    if (!source.frames) {
        sprite.frames.push_back(base);
        return sprite;
    }
    sprite.animated = true;
    for (std::size_t i = 0; i < source.frames->size(); ++i) {
        const FrameSource& frameSource = (*source.frames)[i];
        // A fresh copy each time, so one frame's painting does not carry over into the next.
        Image frame = base;
        if (frameSource.rows) {
            PaintRows(*frameSource.rows, palette, frame);
        }
        // The frame number in the seed name keeps "Coin_1/0" apart from the base's "Coin/0", so
        // noise can differ from frame to frame.
        PaintDrawList(frameSource.draw, palette, fmt::format("{}_{}", sprite.name, i), frame);
        sprite.frames.push_back(std::move(frame));
    }
    return sprite;
}

} // namespace

std::vector<Sprite> ParseSpriteFile(std::string_view text, const std::string& file, const Palette& inherited,
                                    const std::filesystem::path& directory) {
    const SpriteFile source = ReadSource<engine::FieldCodec<SpriteFile>>(text, file);
    // Works on a copy of the inherited palette, so colours added by this file do not reach the
    // caller's palette or other files.
    Palette palette = inherited;
    palette.Add(source.palette);
    std::vector<Sprite> sprites;
    for (const SpriteSource& sprite : source.sprites) {
        sprites.push_back(BuildSprite(sprite, palette, directory));
    }
    return sprites;
}

} // namespace tools
