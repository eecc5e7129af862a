/*
 * Draws the shapes of a sprite description onto a canvas, one call of drawShape per shape.
 * drawShape looks the name up in shapeKinds and calls the matching drawer, which reads its own
 * settings from the JSON node and paints. Most drawers describe an area as a test on pixel centres
 * and leave the loop to fillWhere, while others walk the pixels themselves. Drawing builds on what
 * the canvas already holds, so the order of shapes matters, above all for mirror and outline,
 * which work from earlier pixels.
 */
#include "atlas/Shapes.h"

#include "atlas/PixelRows.h"
#include "common/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <numbers>
#include <optional>

namespace dreamarena::tools {

namespace {

struct Point {
    double x;
    double y;
};

Point point(const JsonNode& node) {
    auto [x, y] = node.pair();
    return {x, y};
}

// Calls paint(x, y) for every pixel of the canvas whose centre passes the test.
template <typename Test> void fillWhere(Image& canvas, Rgba colour, Test inside) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Pixel (0, 0) is tested at (0.5, 0.5). Each pixel is blended at most once per call,
            // so a translucent colour does not build up within one shape.
            if (inside(x + 0.5, y + 0.5)) {
                canvas.blendPixel(x, y, colour);
            }
        }
    }
}

// Counts how many edges a ray going right from the point crosses; an odd count means inside. Where
// a polygon overlaps itself, the doubly covered part therefore counts as outside.
bool insidePolygon(const std::vector<Point>& points, double px, double py) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // the first corner.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // The first test demands that the edge spans py, so horizontal edges are skipped and the
        // division by b.y - a.y cannot be by zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

double distanceToSegment(Point a, Point b, double px, double py) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double lengthSquared = dx * dx + dy * dy;
    // t is the nearest position along the segment, 0 at a and 1 at b. Clamping makes points beyond
    // an end measure to that end, and a segment of no length is treated as the point a.
    double t = lengthSquared == 0.0
                   ? 0.0
                   : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Inside a rectangle with rounded corners of the given radius.
bool insideRoundedRect(double left, double top, double right, double bottom, double radius, double px,
                       double py) {
    if (px < left || px > right || py < top || py > bottom) {
        return false;
    }
    // How far the point lies beyond the nearest corner centre on each axis, zero between the
    // centres. With left and top 0 and radius 4, the point (0.5, 0.5) gives 3.5 and 3.5, and 24.5
    // is more than 16, so it is cut off; (1.5, 1.5) gives 12.5 and stays.
    double dx = std::max({left + radius - px, 0.0, px - (right - radius)});
    double dy = std::max({top + radius - py, 0.0, py - (bottom - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

void drawRect(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "rect", "color"});
    auto [x, y, w, h] = shape["rect"].rect();
    Rgba colour = palette.colour(shape["color"]);
    // Bindings are captured by name, so that compilers without C++20's binding captures (clang 14) build it.
    fillWhere(canvas, colour, [x = x, y = y, w = w, h = h](double px, double py) {
        // The rectangle has whole-number edges and the tests fall on half pixels, so x = 2 and w =
        // 3 paint exactly columns 2, 3 and 4.
        return px > x && px < x + w && py > y && py < y + h;
    });
}

void drawPanel(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "rect", "radius", "fill", "border", "borderWidth", "highlight", "shadow"});
    auto [x, y, w, h] = shape["rect"].rect();
    // Half the shorter side is the limit, as a larger radius would make the corner centres pass
    // each other.
    double radius = shape.optionalNumber("radius", 0.0, 0.0, std::min(w, h) / 2.0);
    int borderWidth = shape.optionalInteger("borderWidth", 1, 0, std::min(w, h) / 2);
    auto border = shape.find("border");
    // Without a border colour the width is ignored, so the inner area equals the outer one and the
    // fill reaches the edge.
    if (!border) {
        borderWidth = 0;
    }
    double innerLeft = x + borderWidth;
    double innerTop = y + borderWidth;
    double innerRight = x + w - borderWidth;
    double innerBottom = y + h - borderWidth;
    // Shrinking the radius by the border width keeps the border even around the corners: radius 4
    // with a border of 1 leaves 3 inside. A border thicker than the radius gets square inner
    // corners.
    double innerRadius = std::max(0.0, radius - borderWidth);
    auto insideOuter = [&, x = x, y = y, w = w, h = h](double px, double py) {
        return insideRoundedRect(x, y, x + w, y + h, radius, px, py);
    };
    auto insideInner = [&](double px, double py) {
        return insideRoundedRect(innerLeft, innerTop, innerRight, innerBottom, innerRadius, px, py);
    };
    if (auto fill = shape.find("fill")) {
        fillWhere(canvas, palette.colour(*fill), insideInner);
    }
    if (border) {
        // The border leaves out the inner area, so a translucent border does not mix with this
        // panel's own fill.
        fillWhere(canvas, palette.colour(*border),
                  [&](double px, double py) { return insideOuter(px, py) && !insideInner(px, py); });
    }
    // A one-pixel bevel just inside the border: light along the top, dark along the bottom.
    if (auto highlight = shape.find("highlight")) {
        fillWhere(canvas, palette.colour(*highlight),
                  [&](double px, double py) { return insideInner(px, py) && py < innerTop + 1.0; });
    }
    if (auto shadow = shape.find("shadow")) {
        fillWhere(canvas, palette.colour(*shadow),
                  [&](double px, double py) { return insideInner(px, py) && py > innerBottom - 1.0; });
    }
}

// One number gives equal radii and a pair gives an ellipse. Both must be above zero because the
// callers divide by them.
std::array<double, 2> radii(const JsonNode& node) {
    if (node.isArray()) {
        auto [rx, ry] = node.pair();
        if (rx <= 0.0 || ry <= 0.0) {
            node.fail("radii must be positive");
        }
        return {rx, ry};
    }
    double radius = node.number(0.01, 10000.0);
    return {radius, radius};
}

void drawCircle(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "center", "radius", "color"});
    Point centre = point(shape["center"]);
    auto [rx, ry] = radii(shape["radius"]);
    Rgba colour = palette.colour(shape["color"]);
    fillWhere(canvas, colour, [&, rx = rx, ry = ry](double px, double py) {
        // Dividing by the radii turns the ellipse into a unit circle, so one comparison with 1 is
        // enough.
        double dx = (px - centre.x) / rx;
        double dy = (py - centre.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

// Angle of a pixel around a centre in degrees, 0 pointing right and growing counter-clockwise on screen.
double screenAngle(Point centre, double px, double py) {
    // Rows grow downward, so the vertical difference is reversed to make angles grow
    // counter-clockwise. A point straight above the centre gives 90; one straight below gives -90,
    // which becomes 270.
    double degrees = std::atan2(centre.y - py, px - centre.x) * 180.0 / std::numbers::pi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

void drawRing(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "center", "radius", "width", "color", "from", "to"});
    Point centre = point(shape["center"]);
    double radius = shape["radius"].number(0.5, 10000.0);
    // The width is measured inward from the radius, which is why it may not exceed it.
    double width = shape["width"].number(0.5, radius);
    double from = shape.optionalNumber("from", 0.0, -360.0, 720.0);
    // The default end lies a full turn after the start, so leaving out "to" draws a closed ring.
    double to = shape.optionalNumber("to", from + 360.0, -360.0, 1080.0);
    double sweep = to - from;
    if (sweep <= 0.0 || sweep > 360.0) {
        shape.fail(fmt::format("the arc from {} to {} degrees must sweep more than 0 and at most 360 degrees",
                               from, to));
    }
    Rgba colour = palette.colour(shape["color"]);
    fillWhere(canvas, colour, [&](double px, double py) {
        double distance = std::hypot(px - centre.x, py - centre.y);
        if (distance > radius || distance <= radius - width) {
            return false;
        }
        // Measures the angle from the start of the arc. For an arc from 300 to 420, a pixel at 30
        // degrees gives 450, then 90, which is within the sweep of 120. Adding 720 keeps the value
        // from going negative, as "from" is at most 720.
        double offset = std::fmod(screenAngle(centre, px, py) - from + 720.0, 360.0);
        return sweep >= 360.0 || offset <= sweep;
    });
}

void drawGlow(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "center", "radius", "color", "falloff", "steps"});
    Point centre = point(shape["center"]);
    auto [rx, ry] = radii(shape["radius"]);
    Rgba colour = palette.colour(shape["color"]);
    double falloff = shape.optionalNumber("falloff", 1.5, 0.1, 10.0);
    int steps = shape.optionalInteger("steps", 4, 0, 255);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            double dx = (x + 0.5 - centre.x) / rx;
            double dy = (y + 0.5 - centre.y) / ry;
            double distance = std::sqrt(dx * dx + dy * dy);
            // The rim itself is excluded, so the base of the power below is always above zero.
            if (distance >= 1.0) {
                continue;
            }
            double strength = std::pow(1.0 - distance, falloff);
            // Banding the fade into a few alpha levels keeps the glow looking like pixel art.
            if (steps > 0) {
                // Rounding up keeps the outermost band visible. With the default falloff and 4
                // steps, half the radius gives a strength of about 0.35, which becomes 0.5. Zero
                // steps leave the fade smooth.
                strength = std::ceil(strength * steps) / steps;
            }
            Rgba faded = colour;
            faded.a = static_cast<std::uint8_t>(std::lround(colour.a * strength));
            canvas.blendPixel(x, y, faded);
        }
    }
}

void drawLine(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "from", "to", "width", "color"});
    auto [x0, y0] = shape["from"].integerPair();
    auto [x1, y1] = shape["to"].integerPair();
    double width = shape.optionalNumber("width", 1.0, 1.0, 1000.0);
    Rgba colour = palette.colour(shape["color"]);
    if (width > 1.0) {
        // The ends are pixel positions, so half a pixel is added to run the thick line through
        // pixel centres. Because fillWhere measures distance to the segment, its ends are round.
        Point a{x0 + 0.5, y0 + 0.5};
        Point b{x1 + 0.5, y1 + 0.5};
        fillWhere(canvas, colour,
                  [&](double px, double py) { return distanceToSegment(a, b, px, py) <= width / 2.0; });
        return;
    }
    // A one-pixel line with no doubled pixels (Bresenham).
    int dx = std::abs(x1 - x0);
    // dy is kept negative, so error holds the balance of both axes in one number. From (0, 0) to
    // (3, 1) it starts at 2, and the pixels painted are (0, 0), (1, 0), (2, 1) and (3, 1).
    int dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1;
    int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        canvas.blendPixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Both tests must use the value from before either step; when both pass, the line moves
        // diagonally.
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

std::vector<Point> points(const JsonNode& node) {
    std::vector<Point> result;
    for (const JsonNode& item : node.elements()) {
        result.push_back(point(item));
    }
    // Counts points only; they may still lie on one line, in which case the area is empty.
    if (result.size() < 3) {
        node.fail(fmt::format("a polygon needs at least 3 points, found {}", result.size()));
    }
    return result;
}

void drawPolygon(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "points", "color"});
    std::vector<Point> corners = points(shape["points"]);
    Rgba colour = palette.colour(shape["color"]);
    fillWhere(canvas, colour, [&](double px, double py) { return insidePolygon(corners, px, py); });
}

void drawArrow(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "from", "to", "width", "head", "headWidth", "color"});
    Point tail = point(shape["from"]);
    Point tip = point(shape["to"]);
    double length = std::hypot(tip.x - tail.x, tip.y - tail.y);
    // The direction is found by dividing by the length, so a length of zero has to be refused
    // first.
    if (length <= 0.0) {
        shape.fail("\"from\" and \"to\" must differ");
    }
    double width = shape.optionalNumber("width", 2.0, 0.5, length);
    // The defaults build on each other: width 2 gives a head 4 long, and that gives a head 8 wide.
    // On an arrow shorter than that the head shrinks to the full length.
    double head = shape.optionalNumber("head", std::min(length, width * 2.0), 0.5, length);
    double headWidth = shape.optionalNumber("headWidth", head * 2.0, 0.5, 10000.0);
    Rgba colour = palette.colour(shape["color"]);
    // along points from tail to tip with length 1, and across is the same vector turned by a right
    // angle. neck is where the shaft ends and the head begins: from (0, 4) to (10, 4) with a head
    // of 4 it is (6, 4).
    Point along{(tip.x - tail.x) / length, (tip.y - tail.y) / length};
    Point across{-along.y, along.x};
    Point neck{tip.x - along.x * head, tip.y - along.y * head};
    auto offset = [](Point p, Point direction, double amount) {
        return Point{p.x + direction.x * amount, p.y + direction.y * amount};
    };
    std::vector<Point> shaft{offset(tail, across, width / 2), offset(neck, across, width / 2),
                             offset(neck, across, -width / 2), offset(tail, across, -width / 2)};
    std::vector<Point> tipTriangle{tip, offset(neck, across, headWidth / 2),
                                   offset(neck, across, -headWidth / 2)};
    // Shaft and head are tested in a single pass, so a translucent arrow has no darker spot where
    // they meet.
    fillWhere(canvas, colour, [&](double px, double py) {
        return insidePolygon(shaft, px, py) || insidePolygon(tipTriangle, px, py);
    });
}

void drawPixels(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "at", "rows", "scale", "flip"});
    std::array<int, 2> at{0, 0};
    if (auto found = shape.find("at")) {
        at = found->integerPair();
    }
    int scale = shape.optionalInteger("scale", 1, 1, 64);
    Image stamp = decodePixelRows(shape["rows"], palette);
    if (shape.optionalBoolean("flip", false)) {
        // Only the stamp is flipped; "at" remains its top-left corner.
        stamp = stamp.flippedHorizontally();
    }
    for (int y = 0; y < stamp.height() * scale; ++y) {
        for (int x = 0; x < stamp.width() * scale; ++x) {
            // Integer division repeats each stamp pixel over scale by scale canvas pixels: at
            // scale 3, columns 0 to 2 all read stamp column 0. Transparent stamp pixels leave the
            // canvas as it was, and parts outside it are ignored.
            canvas.blendPixel(at[0] + x, at[1] + y, stamp.pixel(x / scale, y / scale));
        }
    }
}

// Without a "rect" the pattern covers the whole canvas.
std::array<int, 4> optionalRect(const JsonNode& shape, const Image& canvas) {
    auto found = shape.find("rect");
    return found ? found->rect() : std::array<int, 4>{0, 0, canvas.width(), canvas.height()};
}

void drawNoise(const JsonNode& shape, const Palette& palette, std::uint64_t seed, Image& canvas) {
    shape.allowKeys({"shape", "rect", "colors", "density", "seed"});
    auto [x, y, w, h] = optionalRect(shape, canvas);
    std::vector<Rgba> colours;
    for (const JsonNode& colour : shape["colors"].elements()) {
        colours.push_back(palette.colour(colour));
    }
    if (colours.empty()) {
        shape["colors"].fail("needs at least one colour");
    }
    double density = shape["density"].number(0.0, 1.0);
    // Noise is the only shape that uses the seed passed in. Combining it with the shape's own
    // "seed" lets several noise shapes on one sprite start differently; shapes with the same
    // number start from the same value.
    Random random(seed ^ hashName(fmt::format("noise{}", shape.optionalInteger("seed", 0, 0, 1 << 30))));
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            bool painted = random.unit() < density;
            // The colour is drawn even for pixels left blank, so each pixel uses up the same calls
            // and changing the density does not shift the picks of later ones. Listing a colour
            // twice doubles its share.
            std::size_t pick = random.next() % colours.size();
            if (painted) {
                canvas.blendPixel(column, row, colours[pick]);
            }
        }
    }
}

void drawChecker(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "rect", "cell", "colors"});
    auto [x, y, w, h] = optionalRect(shape, canvas);
    auto cell = shape["cell"].integerPair();
    if (cell[0] < 1 || cell[1] < 1) {
        shape["cell"].fail("cells must be at least 1x1 pixels");
    }
    auto colourNodes = shape["colors"].elements();
    if (colourNodes.size() != 2) {
        shape["colors"].fail(fmt::format("a checker takes two colours, found {}", colourNodes.size()));
    }
    Rgba even = palette.colour(colourNodes[0]);
    Rgba odd = palette.colour(colourNodes[1]);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // Cells are counted from the corner of the rectangle, so the first colour always
            // starts there. With 4x4 cells, column 5 in row 2 is in cell (1, 0), which is odd.
            bool isOdd = ((column / cell[0]) + (row / cell[1])) % 2 == 1;
            canvas.blendPixel(x + column, y + row, isOdd ? odd : even);
        }
    }
}

void drawGradient(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "rect", "from", "to", "direction", "steps"});
    auto [x, y, w, h] = optionalRect(shape, canvas);
    Rgba from = palette.colour(shape["from"]);
    Rgba to = palette.colour(shape["to"]);
    std::string direction = shape.find("direction") ? shape["direction"].string() : "vertical";
    if (direction != "vertical" && direction != "horizontal") {
        shape["direction"].fail(
            fmt::format("\"{}\" is not a direction; use \"vertical\" or \"horizontal\"", direction));
    }
    bool vertical = direction == "vertical";
    int length = vertical ? h : w;
    int steps = shape.optionalInteger("steps", length, 2, 4096);
    auto mix = [](std::uint8_t a, std::uint8_t b, double t) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            double position = ((vertical ? row : column) + 0.5) / length;
            // Splits the length into equal bands and spreads the colours so that the outer bands
            // get the exact end colours. With height 8 and 4 steps, row 0 gives 0, row 2 gives 1/3
            // and row 7 gives 3/3.
            double t = std::min(1.0, std::floor(position * steps) / (steps - 1));
            canvas.blendPixel(
                x + column, y + row,
                Rgba{mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t)});
        }
    }
}

void drawMirror(const JsonNode& shape, const Palette&, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "copy"});
    std::string copy = shape.find("copy") ? shape["copy"].string() : "left";
    if (copy == "left") {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width() / 2; ++x) {
                // Overwrites instead of blending, so transparent pixels are copied too and erase
                // what was on the right. With an odd width the middle column stays: at width 5,
                // columns 0 and 1 go to 4 and 3.
                canvas.setPixel(canvas.width() - 1 - x, y, canvas.pixel(x, y));
            }
        }
    } else if (copy == "top") {
        for (int y = 0; y < canvas.height() / 2; ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                canvas.setPixel(x, canvas.height() - 1 - y, canvas.pixel(x, y));
            }
        }
    } else {
        shape["copy"].fail(fmt::format("\"{}\" is not a half to copy; use \"left\" or \"top\"", copy));
    }
}

void drawOutline(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.allowKeys({"shape", "color", "corners"});
    Rgba colour = palette.colour(shape["color"]);
    bool corners = shape.optionalBoolean("corners", false);
    // Only pixels at least about half opaque attract an outline, and positions off the canvas
    // count as empty. Fainter pixels neither attract one nor, being not fully transparent, receive
    // one.
    auto solid = [&](int x, int y) { return canvas.contains(x, y) && canvas.pixel(x, y).a >= 128; };
    // The edge is collected before anything is painted. Painting at once would make new outline
    // pixels count as solid, and the outline would spread across the canvas.
    std::vector<std::array<int, 2>> edge;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y).a != 0) {
                continue;
            }
            bool touches = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
            if (corners) {
                touches = touches || solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) ||
                          solid(x + 1, y + 1);
            }
            if (touches) {
                edge.push_back({x, y});
            }
        }
    }
    for (auto [x, y] : edge) {
        canvas.setPixel(x, y, colour);
    }
}

using ShapeDrawer = void (*)(const JsonNode&, const Palette&, std::uint64_t, Image&);

struct ShapeKind {
    const char* name;
    ShapeDrawer draw;
};

// The one place where names are tied to drawers. A new shape needs an entry here, and drawShape
// and the list of known names in its error message then follow.
constexpr std::array shapeKinds{
    ShapeKind{"rect", drawRect},       ShapeKind{"panel", drawPanel},       ShapeKind{"circle", drawCircle},
    ShapeKind{"ring", drawRing},       ShapeKind{"glow", drawGlow},         ShapeKind{"line", drawLine},
    ShapeKind{"polygon", drawPolygon}, ShapeKind{"arrow", drawArrow},       ShapeKind{"pixels", drawPixels},
    ShapeKind{"noise", drawNoise},     ShapeKind{"gradient", drawGradient}, ShapeKind{"checker", drawChecker},
    ShapeKind{"mirror", drawMirror},   ShapeKind{"outline", drawOutline},
};

} // namespace

std::vector<std::string> shapeNames() {
    std::vector<std::string> names;
    for (const ShapeKind& kind : shapeKinds) {
        names.emplace_back(kind.name);
    }
    return names;
}

void drawShape(const JsonNode& shape, const Palette& palette, std::uint64_t seed, Image& canvas) {
    // Names are compared exactly, so upper and lower case matter.
    std::string name = shape["shape"].string();
    for (const ShapeKind& kind : shapeKinds) {
        if (name == kind.name) {
            kind.draw(shape, palette, seed, canvas);
            return;
        }
    }
    shape["shape"].fail(fmt::format("unknown shape \"{}\" (known: {})", name, fmt::join(shapeNames(), ", ")));
}

} // namespace dreamarena::tools
