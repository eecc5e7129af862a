/*
 * Checks PackAtlas on frames made in memory: where it places them, what it paints around them and
 * whether it gives the same answer twice. Each frame gets a one-pixel ring copied from its own
 * edge, so two neighbours need at least two pixels between them, and the ring has to fit inside
 * the picture too. The tests match packed frames to their input by index, which relies on the
 * output keeping the input order.
 */
#include "atlas/AtlasPacker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace tools {
namespace {

AtlasFrame SolidFrame(const std::string& name, int width, int height, Rgba colour) {
    AtlasFrame frame{name, Image(width, height), {0.5, 0.5}, "test"};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.image.SetPixel(x, y, colour);
        }
    }
    return frame;
}

std::vector<AtlasFrame> MixedFrames() {
    std::vector<AtlasFrame> frames;
    // Gives mixed sizes, such as 3 by 2 for F0 and 10 by 7 for F1, with widths from 3 to 15 and
    // heights from 2 to 12. The last shade is 20 * 11 + 10 = 230, which still fits in a byte.
    for (int i = 0; i < 12; ++i) {
        auto shade = static_cast<std::uint8_t>(20 * i + 10);
        frames.push_back(
            SolidFrame(fmt::format("F{}", i), 3 + (i * 7) % 13, 2 + (i * 5) % 11, Rgba{shade, 0, 0, 255}));
    }
    frames.push_back(SolidFrame("Wide", 40, 3, Rgba{0, 255, 0, 255}));
    return frames;
}

TEST(AtlasPacker, KeepsFramesInsideThePictureWithAOnePixelGapAndNoOverlap) {
    auto frames = MixedFrames();
    PackedAtlas packed = PackAtlas(frames);
    // The loop below indexes both lists with the same i, so it must not start if the counts
    // differ.
    ASSERT_EQ(packed.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& a = packed.frames[i];
        EXPECT_EQ(a.name, frames[i].name) << "frames stay in the given order";
        EXPECT_EQ(a.width, frames[i].image.Width());
        EXPECT_EQ(a.height, frames[i].image.Height());
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.width + 1, packed.image.Width());
        EXPECT_LE(a.y + a.height + 1, packed.image.Height());
        // Starting after i tests each pair once. A frame at x = 1 that is 10 wide reaches 12 with
        // its ring, so a frame to its right has to start at 13 or later.
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const PackedFrame& b = packed.frames[j];
            // Grown by the one-pixel border on every side, no two frames may touch.
            bool apart = a.x + a.width + 1 <= b.x - 1 || b.x + b.width + 1 <= a.x - 1 ||
                         a.y + a.height + 1 <= b.y - 1 || b.y + b.height + 1 <= a.y - 1;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " are too close";
        }
    }
    // A power of two has a single bit set: 64 & 63 is 0, while 48 & 47 is 32.
    EXPECT_EQ(packed.image.Width() & (packed.image.Width() - 1), 0) << "width is a power of two";
}

TEST(AtlasPacker, CopiesFramesAndExtrudesTheirEdges) {
    AtlasFrame frame{"Tile", Image(2, 2), {0.5, 0.5}, "test"};
    // Four different colours show which edge pixel each ring pixel came from, and the alpha of 128
    // in d shows that the copy isn't blended.
    const Rgba a{255, 0, 0, 255};
    const Rgba b{0, 255, 0, 255};
    const Rgba c{0, 0, 255, 255};
    const Rgba d{255, 255, 0, 128};
    frame.image.SetPixel(0, 0, a);
    frame.image.SetPixel(1, 0, b);
    frame.image.SetPixel(0, 1, c);
    frame.image.SetPixel(1, 1, d);
    PackedAtlas packed = PackAtlas({frame, SolidFrame("Other", 5, 5, Rgba{9, 9, 9, 255})});
    const PackedFrame& placed = packed.frames[0];
    const Image& atlas = packed.image;
    int x = placed.x;
    int y = placed.y;
    EXPECT_EQ(atlas.Pixel(x, y), a);
    EXPECT_EQ(atlas.Pixel(x + 1, y + 1), d);
    // The ring around the frame repeats its edge pixels, corners included.
    EXPECT_EQ(atlas.Pixel(x - 1, y - 1), a);
    EXPECT_EQ(atlas.Pixel(x, y - 1), a);
    EXPECT_EQ(atlas.Pixel(x + 2, y - 1), b);
    EXPECT_EQ(atlas.Pixel(x - 1, y + 1), c);
    EXPECT_EQ(atlas.Pixel(x + 2, y + 2), d);
    EXPECT_EQ(atlas.Pixel(x + 1, y + 2), d);
}

TEST(AtlasPacker, SameFramesGiveTheSameAtlas) {
    PackedAtlas first = PackAtlas(MixedFrames());
    PackedAtlas second = PackAtlas(MixedFrames());
    EXPECT_EQ(first.image.Pixels(), second.image.Pixels());
    for (std::size_t i = 0; i < first.frames.size(); ++i) {
        EXPECT_EQ(first.frames[i].x, second.frames[i].x);
        EXPECT_EQ(first.frames[i].y, second.frames[i].y);
    }
}

} // namespace
} // namespace tools
