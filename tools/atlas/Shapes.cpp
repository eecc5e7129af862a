/*
 * Reads the shapes of a sprite from JSON and turns each into a function that paints it on a
 * canvas. Decoding looks at the "shape" key first, finds the kind in kShapeKinds, then reads the
 * whole object again with that kind's record, runs its Check if it has one, and wraps its Draw in
 * a Shape. Drawing needs the palette and canvas, so missing palette characters and omitted areas
 * are settled only then. Mirror and outline work on what the canvas already holds, so their result
 * depends on the shapes drawn before them.
 */
#include "atlas/Shapes.h"

#include "atlas/PixelRows.h"
#include "common/Random.h"
#include "common/SourceFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tools {

namespace {

using engine::DecodeContext;
using engine::InRange;
using engine::Json;
using engine::RecordFields;
using Rect = std::array<int, 4>;

constexpr const char* kColour = "a palette character or a hex colour";
constexpr const char* kPosition = "a position [x, y] in pixels";
// The lower bound stays above zero because circles and glows divide by their radii.
constexpr NumberRange kRadiusRange{0.01, 10000.0};
constexpr NumberRange kRingRadiusRange{0.5, 10000.0};
constexpr NumberRange kArcFromRange{-360.0, 720.0};
// The upper bound is the largest allowed start plus a full turn, 720 + 360.
constexpr NumberRange kArcToRange{-360.0, 1080.0};
constexpr NumberRange kFalloffRange{0.1, 10.0};
constexpr NumberRange kLineWidthRange{1.0, 1000.0};
constexpr NumberRange kDensityRange{0.0, 1.0};

struct Point {
    double x;
    double y;
};

Point ToPoint(const std::array<double, 2>& pair) {
    return {pair[0], pair[1]};
}

// Calls paint(x, y) for every pixel of the canvas whose centre passes the test.
template <typename Test> void FillWhere(Image& canvas, Rgba colour, Test inside) {
    // Scans the whole canvas whatever the size of the shape, so parts that hang over the edge are
    // simply never visited. Each pixel is blended at most once, which matters for translucent
    // colours.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Testing centres makes whole-number edges unambiguous: a span from 2 to 5 holds the
            // centres 2.5, 3.5 and 4.5, so pixels 2, 3 and 4.
            if (inside(x + 0.5, y + 0.5)) {
                canvas.BlendPixel(x, y, colour);
            }
        }
    }
}

// Even-odd test: counts the edges crossed by a ray going right from the point, and an odd count
// means inside. For the triangle (0,0), (4,0), (0,4) and the point (0.5,0.5), only the slanted
// edge is crossed, at x = 3.5, so the point is inside.
bool InsidePolygon(const std::vector<Point>& points, double px, double py) {
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested without
    // repeating the first point in the list.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // One end must be above py and the other not, so a corner shared by two edges isn't
        // counted twice when the ray passes through it. Level edges drop out as well, which keeps
        // b.y - a.y from being zero in the division.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Projects the point onto the segment as a fraction t of its length, then measures to that spot.
// Clamping t makes points beyond an end measure to the end itself: from (0,0) to (4,0), the point
// (6,0) has t = 1.5, clamped to 1, and distance 2.
double DistanceToSegment(Point a, Point b, double px, double py) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double lengthSquared = dx * dx + dy * dy;
    // A segment of no length would divide by zero; its distance is that to the single point.
    double t = lengthSquared == 0.0
                   ? 0.0
                   : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Inside a rectangle with rounded corners of the given radius.
bool InsideRoundedRect(double left, double top, double right, double bottom, double radius, double px,
                       double py) {
    if (px < left || px > right || py < top || py > bottom) {
        return false;
    }
    // dx and dy tell how far the point lies past the centre of the nearest corner circle, and are
    // zero between the corners. In a box from 0 to 10 with radius 3, (0.5,0.5) gives 2.5 and 2.5,
    // and 12.5 is more than 9, so it is cut off. (1.5,0.5) gives 8.5 and stays. The radius must be
    // at most half the shorter side.
    double dx = std::max({left + radius - px, 0.0, px - (right - radius)});
    double dy = std::max({top + radius - py, 0.0, py - (bottom - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

// The key every shape has, read first to choose the record that reads the rest.
struct ShapeKey {
    std::string shape;
};

// Takes a pointer to the base's member, so each record can start its declaration with it and chain
// its own keys after.
template <class S> RecordFields<S>& DeclareShape(RecordFields<S>& fields) {
    return fields.Field("shape", &ShapeKey::shape);
}

// A radius, or [rx, ry] for an ellipse.
struct RadiiCodec : engine::ValueCodec<std::array<double, 2>> {
    static std::array<double, 2> Decode(const Json& json, DecodeContext& context) {
        if (json.is_array()) {
            auto radii = PairCodec::Decode(json, context);
            // Pairs are checked here because the range below covers only a single number. Zero or
            // less would break the division by rx and ry when drawing.
            if (radii[0] <= 0.0 || radii[1] <= 0.0) {
                context.Fail("radii must be positive");
            }
            return radii;
        }
        const double radius = engine::FieldCodec<double>::Decode(json, context);
        if (const std::string problem = Within<kRadiusRange>(radius); !problem.empty()) {
            context.Fail(problem);
        }
        return {radius, radius};
    }
};

// One of a few names, such as a gradient's direction: "\"<text>\" is not <what>; use \"a\" or \"b\"".
template <class V>
V DecodeChoice(const Json& json, DecodeContext& context, std::string_view what,
               std::initializer_list<std::pair<std::string_view, V>> choices) {
    // The names are gathered while searching, so by the time no choice has matched the list for
    // the error is complete. Ending without a return relies on Fail not returning.
    const std::string text = engine::FieldCodec<std::string>::Decode(json, context);
    std::vector<std::string> names;
    for (const auto& [name, value] : choices) {
        if (text == name) {
            return value;
        }
        names.push_back(fmt::format("\"{}\"", name));
    }
    context.Fail(fmt::format("\"{}\" is not {}; use {}", text, what, fmt::join(names, " or ")));
}

// An omitted area can't be filled in while reading, as the canvas size is known only at drawing.
Rect RectOr(const std::optional<Rect>& rect, const Image& canvas) {
    return rect ? *rect : Rect{0, 0, canvas.Width(), canvas.Height()};
}

struct RectShape : ShapeKey {
    Rect rect{};
    ColourName color;

    static void Declare(RecordFields<RectShape>& fields) {
        DeclareShape(fields)
            .Required<RectCodec>("rect", &RectShape::rect, "[x, y, width, height]")
            .Required<ColourNameCodec>("color", &RectShape::color, kColour);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        auto [x, y, w, h] = rect;
        // Bindings are captured by name, so that compilers without C++20's binding captures (clang 14)
        // build it.
        FillWhere(canvas, palette.Colour(color), [x = x, y = y, w = w, h = h](double px, double py) {
            // Centres lie on halves and the edges on whole numbers, so strict comparisons lose no
            // pixel. A width or height of zero paints nothing.
            return px > x && px < x + w && py > y && py < y + h;
        });
    }
};

// A rounded box with optional fill, border and bevel lines; each part is painted only if its
// colour is given.
struct PanelShape : ShapeKey {
    Rect rect{};
    double radius = 0.0;
    std::optional<int> borderWidth;
    std::optional<ColourName> fill;
    std::optional<ColourName> border;
    std::optional<ColourName> highlight;
    std::optional<ColourName> shadow;

    static void Declare(RecordFields<PanelShape>& fields) {
        DeclareShape(fields)
            .Required<RectCodec>("rect", &PanelShape::rect, "[x, y, width, height]")
            .Field("radius", &PanelShape::radius)
            .Field<OptionalCodec<engine::FieldCodec<int>>>("borderWidth", &PanelShape::borderWidth)
            .Field<OptionalCodec<ColourNameCodec>>("fill", &PanelShape::fill)
            .Field<OptionalCodec<ColourNameCodec>>("border", &PanelShape::border)
            .Field<OptionalCodec<ColourNameCodec>>("highlight", &PanelShape::highlight)
            .Field<OptionalCodec<ColourNameCodec>>("shadow", &PanelShape::shadow);
    }

    // Half the shorter side is the most that corners or a border can take before opposite sides
    // meet. A 9 by 5 panel allows a radius up to 2.5 and, by whole-number division, a border width
    // up to 2.
    void Check(DecodeContext& context) const {
        const int side = std::min(rect[2], rect[3]);
        RequireWithin(radius, 0.0, side / 2.0, "radius", context);
        if (borderWidth) {
            RequireWithin(*borderWidth, 0, side / 2, "borderWidth", context);
        }
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        auto [x, y, w, h] = rect;
        // Without a border colour the width counts as zero, even if "borderWidth" is given, so the
        // fill reaches the outer edge. With a colour and no width, the border is one pixel.
        const int width = border ? borderWidth.value_or(1) : 0;
        double innerLeft = x + width;
        double innerTop = y + width;
        double innerRight = x + w - width;
        double innerBottom = y + h - width;
        // Taking the border width off the radius puts the inner and outer corner arcs on the same
        // centre, so the border stays equally thick round the bend: 4 with a border of 1 leaves 3.
        // A border wider than the radius gives square inner corners.
        double innerRadius = std::max(0.0, radius - width);
        auto insideOuter = [&, x = x, y = y, w = w, h = h](double px, double py) {
            return InsideRoundedRect(x, y, x + w, y + h, radius, px, py);
        };
        auto insideInner = [&](double px, double py) {
            return InsideRoundedRect(innerLeft, innerTop, innerRight, innerBottom, innerRadius, px, py);
        };
        if (fill) {
            // Only the inside is filled, so a translucent border blends with what was below the
            // panel and not with its fill.
            FillWhere(canvas, palette.Colour(*fill), insideInner);
        }
        if (border) {
            FillWhere(canvas, palette.Colour(*border),
                      [&](double px, double py) { return insideOuter(px, py) && !insideInner(px, py); });
        }
        // A one-pixel bevel just inside the border: light along the top, dark along the bottom.
        if (highlight) {
            // The test takes the one row whose centres lie at innerTop + 0.5. As insideInner
            // applies too, rounded corners shorten the line. These lines come after the fill,
            // which would otherwise cover them.
            FillWhere(canvas, palette.Colour(*highlight),
                      [&](double px, double py) { return insideInner(px, py) && py < innerTop + 1.0; });
        }
        if (shadow) {
            FillWhere(canvas, palette.Colour(*shadow),
                      [&](double px, double py) { return insideInner(px, py) && py > innerBottom - 1.0; });
        }
    }
};

struct CircleShape : ShapeKey {
    std::array<double, 2> center{};
    std::array<double, 2> radius{};
    ColourName color;

    static void Declare(RecordFields<CircleShape>& fields) {
        DeclareShape(fields)
            .Required<PairCodec>("center", &CircleShape::center, kPosition)
            .Required<RadiiCodec>("radius", &CircleShape::radius, "a radius in pixels, or [rx, ry]")
            .Required<ColourNameCodec>("color", &CircleShape::color, kColour);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        const Point centre = ToPoint(center);
        auto [rx, ry] = radius;
        FillWhere(canvas, palette.Colour(color), [&, rx = rx, ry = ry](double px, double py) {
            // Dividing by the radii turns the ellipse into a circle of radius 1. With radius 3, a
            // centre of [8, 8] paints 6 pixels across and [8.5, 8.5] paints 7, so the half decides
            // between even and odd widths.
            double dx = (px - centre.x) / rx;
            double dy = (py - centre.y) / ry;
            return dx * dx + dy * dy <= 1.0;
        });
    }
};

// Angle of a pixel around a centre in degrees, 0 pointing right and growing counter-clockwise on screen.
double ScreenAngle(Point centre, double px, double py) {
    // Screen y grows downwards, so it is subtracted the other way round. A point straight above
    // gives 90; one straight below gives -90, returned as 270.
    double degrees = std::atan2(centre.y - py, px - centre.x) * 180.0 / std::numbers::pi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// A band along a circle, or an arc of it. "radius" is the outer edge and "width" is measured
// inwards from there.
struct RingShape : ShapeKey {
    std::array<double, 2> center{};
    double radius = 0.0;
    double width = 0.0;
    double from = 0.0;
    std::optional<double> to; // a full turn from "from"
    ColourName color;

    static void Declare(RecordFields<RingShape>& fields) {
        DeclareShape(fields)
            .Required<PairCodec>("center", &RingShape::center, kPosition)
            .Required("radius", &RingShape::radius, "the outer radius, 0.5 to 10000 pixels",
                      Within<kRingRadiusRange>)
            .Required("width", &RingShape::width, "a width in pixels")
            .Field("from", &RingShape::from, Within<kArcFromRange>)
            .Field<OptionalCodec<engine::FieldCodec<double>>>("to", &RingShape::to)
            .Required<ColourNameCodec>("color", &RingShape::color, kColour);
    }

    double To() const { return to.value_or(from + 360.0); }

    // The sweep is checked on To(), so an omitted end passes as a full turn of 360. An end equal
    // to or before the start is refused rather than wrapped: an arc from 350 to 10 has to be
    // written as 350 to 370.
    void Check(DecodeContext& context) const {
        RequireWithin(width, 0.5, radius, "width", context);
        if (to) {
            RequireWithin(*to, kArcToRange.min, kArcToRange.max, "to", context);
        }
        const double sweep = To() - from;
        if (sweep <= 0.0 || sweep > 360.0) {
            context.Fail(fmt::format(
                "the arc from {} to {} degrees must sweep more than 0 and at most 360 degrees", from, To()));
        }
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        const Point centre = ToPoint(center);
        const double sweep = To() - from;
        FillWhere(canvas, palette.Colour(color), [&](double px, double py) {
            double distance = std::hypot(px - centre.x, py - centre.y);
            if (distance > radius || distance <= radius - width) {
                return false;
            }
            // Measures how far the pixel lies past the start, going counter-clockwise. Adding 720,
            // the largest allowed start, keeps the value from going negative, where fmod would
            // give a negative rest. For an arc from 350 to 370, angle 5 gives 375, so 15, within
            // the sweep of 20; angle 340 gives 350, outside.
            double offset = std::fmod(ScreenAngle(centre, px, py) - from + 720.0, 360.0);
            return sweep >= 360.0 || offset <= sweep;
        });
    }
};

// A soft spot that fades from the centre to the rim. It has its own loop, as FillWhere paints one
// fixed colour and the alpha here changes from pixel to pixel.
struct GlowShape : ShapeKey {
    std::array<double, 2> center{};
    std::array<double, 2> radius{};
    ColourName color;
    double falloff = 1.5;
    // Zero turns banding off and leaves a smooth fade.
    int steps = 4;

    static void Declare(RecordFields<GlowShape>& fields) {
        DeclareShape(fields)
            .Required<PairCodec>("center", &GlowShape::center, kPosition)
            .Required<RadiiCodec>("radius", &GlowShape::radius, "a radius in pixels, or [rx, ry]")
            .Required<ColourNameCodec>("color", &GlowShape::color, kColour)
            .Field("falloff", &GlowShape::falloff, Within<kFalloffRange>)
            .Field("steps", &GlowShape::steps, InRange<0, 255>);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        const Point centre = ToPoint(center);
        const Rgba colour = palette.Colour(color);
        auto [rx, ry] = radius;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                double dx = (x + 0.5 - centre.x) / rx;
                double dy = (y + 0.5 - centre.y) / ry;
                double distance = std::sqrt(dx * dx + dy * dy);
                // Also keeps the base of pow below from being negative, which gives NaN for
                // fractional exponents.
                if (distance >= 1.0) {
                    continue;
                }
                // A falloff above 1 makes the glow drop faster near the centre, and one below 1
                // keeps it strong for longer.
                double strength = std::pow(1.0 - distance, falloff);
                // Banding the fade into a few alpha levels keeps the glow looking like pixel art.
                if (steps > 0) {
                    // Rounding up means the faintest band still has strength 1 / steps. With 4
                    // steps, 0.3 becomes ceil(1.2) / 4 = 0.5, and an opaque colour never falls
                    // below alpha 64 inside the rim.
                    strength = std::ceil(strength * steps) / steps;
                }
                Rgba faded = colour;
                faded.a = static_cast<std::uint8_t>(std::lround(colour.a * strength));
                canvas.BlendPixel(x, y, faded);
            }
        }
    }
};

struct LineShape : ShapeKey {
    std::array<int, 2> from{};
    std::array<int, 2> to{};
    double width = 1.0;
    ColourName color;

    static void Declare(RecordFields<LineShape>& fields) {
        DeclareShape(fields)
            .Required<IntegerPairCodec>("from", &LineShape::from, "a pixel [x, y]")
            .Required<IntegerPairCodec>("to", &LineShape::to, "a pixel [x, y]")
            .Field("width", &LineShape::width, Within<kLineWidthRange>)
            .Required<ColourNameCodec>("color", &LineShape::color, kColour);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        auto [x0, y0] = from;
        auto [x1, y1] = to;
        const Rgba colour = palette.Colour(color);
        // Wide lines are all points within half the width of the segment between the two pixel
        // centres, which gives round ends that reach past the end pixels. A width of exactly 1
        // takes the integer path below.
        if (width > 1.0) {
            Point a{x0 + 0.5, y0 + 0.5};
            Point b{x1 + 0.5, y1 + 0.5};
            FillWhere(canvas, colour,
                      [&](double px, double py) { return DistanceToSegment(a, b, px, py) <= width / 2.0; });
            return;
        }
        // A one-pixel line with no doubled Pixels (Bresenham).
        int dx = std::abs(x1 - x0);
        // dy is kept negative, so a single error term, dx + dy, serves every slope and both
        // directions.
        int dy = -std::abs(y1 - y0);
        int stepX = x0 < x1 ? 1 : -1;
        int stepY = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (true) {
            canvas.BlendPixel(x0, y0, colour);
            if (x0 == x1 && y0 == y1) {
                break;
            }
            // Saved before the tests because the first one changes error, and both must judge the
            // same value. When both hold, the line steps diagonally. From (0,0) to (3,1) it paints
            // (0,0), (1,0), (2,1) and (3,1).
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
};

// A polygon's corners, at least three.
struct CornersCodec : engine::ValueCodec<std::vector<Point>> {
    static std::vector<Point> Decode(const Json& json, DecodeContext& context) {
        std::vector<Point> points;
        for (const auto& pair : ListCodec<PairCodec>::Decode(json, context)) {
            points.push_back(ToPoint(pair));
        }
        if (points.size() < 3) {
            context.Fail(fmt::format("a polygon needs at least 3 points, found {}", points.size()));
        }
        return points;
    }
};

struct PolygonShape : ShapeKey {
    std::vector<Point> points;
    ColourName color;

    static void Declare(RecordFields<PolygonShape>& fields) {
        DeclareShape(fields)
            .Required<CornersCodec>("points", &PolygonShape::points, "a list of at least 3 points [x, y]")
            .Required<ColourNameCodec>("color", &PolygonShape::color, kColour);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        // Under the even-odd rule, areas that a self-crossing outline covers twice stay empty,
        // such as the middle of a five-pointed star drawn in one stroke.
        FillWhere(canvas, palette.Colour(color),
                  [&](double px, double py) { return InsidePolygon(points, px, py); });
    }
};

// A straight shaft with a triangular head whose tip lies at "to". Omitted sizes follow from each
// other through the methods below, so Draw must use those and not the fields.
struct ArrowShape : ShapeKey {
    std::array<double, 2> from{};
    std::array<double, 2> to{};
    std::optional<double> width;     // 2
    std::optional<double> head;      // twice the width, at most the length
    std::optional<double> headWidth; // twice the head
    ColourName color;

    static void Declare(RecordFields<ArrowShape>& fields) {
        DeclareShape(fields)
            .Required<PairCodec>("from", &ArrowShape::from, kPosition)
            .Required<PairCodec>("to", &ArrowShape::to, "the tip's position [x, y] in pixels")
            .Field<OptionalCodec<engine::FieldCodec<double>>>("width", &ArrowShape::width)
            .Field<OptionalCodec<engine::FieldCodec<double>>>("head", &ArrowShape::head)
            .Field<OptionalCodec<engine::FieldCodec<double>>>("headWidth", &ArrowShape::headWidth)
            .Required<ColourNameCodec>("color", &ArrowShape::color, kColour);
    }

    double Length() const { return std::hypot(to[0] - from[0], to[1] - from[1]); }
    double Width() const { return width.value_or(2.0); }
    // A length of 10 with nothing else given has width 2, head min(10, 4) = 4 and head width 8. At
    // length 3 the head shrinks to 3 and its width to 6.
    double Head() const { return head.value_or(std::min(Length(), Width() * 2.0)); }
    double HeadWidth() const { return headWidth.value_or(Head() * 2.0); }

    // Only sizes given in the source are tested. The length comes first because it is the upper
    // limit for width and head, and Draw divides by it.
    void Check(DecodeContext& context) const {
        const double length = Length();
        if (length <= 0.0) {
            context.Fail("\"from\" and \"to\" must differ");
        }
        if (width) {
            RequireWithin(*width, 0.5, length, "width", context);
        }
        if (head) {
            RequireWithin(*head, 0.5, length, "head", context);
        }
        if (headWidth) {
            RequireWithin(*headWidth, 0.5, 10000.0, "headWidth", context);
        }
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        const Point tail = ToPoint(from);
        const Point tip = ToPoint(to);
        const double length = Length();
        const double shaftWidth = Width();
        const double headLength = Head();
        const double headSpan = HeadWidth();
        // along is the direction of the arrow with length 1 and across is the same turned by 90
        // degrees. From [0, 5] to [10, 5] with default sizes, the neck is at (6, 5), the shaft
        // runs from y 4 to 6 and the head's base from y 1 to 9.
        Point along{(tip.x - tail.x) / length, (tip.y - tail.y) / length};
        Point across{-along.y, along.x};
        Point neck{tip.x - along.x * headLength, tip.y - along.y * headLength};
        auto offset = [](Point p, Point direction, double amount) {
            return Point{p.x + direction.x * amount, p.y + direction.y * amount};
        };
        std::vector<Point> shaft{offset(tail, across, shaftWidth / 2), offset(neck, across, shaftWidth / 2),
                                 offset(neck, across, -shaftWidth / 2),
                                 offset(tail, across, -shaftWidth / 2)};
        std::vector<Point> tipTriangle{tip, offset(neck, across, headSpan / 2),
                                       offset(neck, across, -headSpan / 2)};
        // Both parts are tested in one pass. Two separate fills would blend a translucent colour
        // twice wherever the shaft and the head overlap.
        FillWhere(canvas, palette.Colour(color), [&](double px, double py) {
            return InsidePolygon(shaft, px, py) || InsidePolygon(tipTriangle, px, py);
        });
    }
};

struct PixelsShape : ShapeKey {
    std::array<int, 2> at{0, 0};
    PixelRows rows;
    int scale = 1;
    bool flip = false;

    static void Declare(RecordFields<PixelsShape>& fields) {
        DeclareShape(fields)
            .Field<IntegerPairCodec>("at", &PixelsShape::at)
            .Required<PixelRowsCodec>("rows", &PixelsShape::rows, "rows of palette characters")
            .Field("scale", &PixelsShape::scale, InRange<1, 64>)
            .Field("flip", &PixelsShape::flip);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        Image stamp = DecodePixelRows(rows, palette);
        // Flipped before scaling and placing, so the picture turns within its own box and "at"
        // remains its top-left corner.
        if (flip) {
            stamp = stamp.FlippedHorizontally();
        }
        for (int y = 0; y < stamp.Height() * scale; ++y) {
            for (int x = 0; x < stamp.Width() * scale; ++x) {
                // Whole-number division repeats each source pixel scale times in both directions:
                // at scale 2, x 0 and 1 read column 0, and 2 and 3 read column 1. Transparent
                // characters leave the canvas as it was.
                canvas.BlendPixel(at[0] + x, at[1] + y, stamp.Pixel(x / scale, y / scale));
            }
        }
    }
};

// A named array, because a string literal can't be passed as a template argument.
constexpr char kNeedsColour[] = "needs at least one colour";

// Scatters single pixels over an area, each with the chance "density" and a colour picked from the
// list. Repeating a colour in the list makes it more frequent.
struct NoiseShape : ShapeKey {
    std::optional<Rect> rect; // the whole canvas
    std::vector<ColourName> colors;
    double density = 0.0;
    int seed = 0;

    static void Declare(RecordFields<NoiseShape>& fields) {
        DeclareShape(fields)
            .Field<OptionalCodec<RectCodec>>("rect", &NoiseShape::rect)
            .Required<NonEmptyListCodec<ColourNameCodec, kNeedsColour>>("colors", &NoiseShape::colors,
                                                                        "a list of colours")
            .Required("density", &NoiseShape::density, "a fraction of the pixels, 0 to 1",
                      Within<kDensityRange>)
            .Field("seed", &NoiseShape::seed, InRange<0, 1000000>);
    }

    void Draw(const Palette& palette, std::uint64_t spriteSeed, Image& canvas) const {
        auto [x, y, w, h] = RectOr(rect, canvas);
        std::vector<Rgba> colours;
        for (const ColourName& colour : colors) {
            colours.push_back(palette.Colour(colour));
        }
        // The sequence depends on the sprite's seed and the shape's own, so two noise shapes in
        // one sprite need different "seed" values to get different patterns.
        Random random(spriteSeed ^ HashName(fmt::format("noise{}", seed)));
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) {
                bool painted = random.Unit() < density;
                // Drawn even for pixels that stay unpainted, so every pixel uses the same share of
                // the sequence whatever the density. Raising the density then only adds pixels;
                // those already painted keep their place and colour. The non-empty list codec
                // rules out a zero divisor.
                std::size_t pick = random.Next() % colours.size();
                if (painted) {
                    canvas.BlendPixel(column, row, colours[pick]);
                }
            }
        }
    }
};

struct CheckerShape : ShapeKey {
    std::optional<Rect> rect; // the whole canvas
    std::array<int, 2> cell{};
    std::vector<ColourName> colors;

    static void Declare(RecordFields<CheckerShape>& fields) {
        DeclareShape(fields)
            .Field<OptionalCodec<RectCodec>>("rect", &CheckerShape::rect)
            .Required<IntegerPairCodec>("cell", &CheckerShape::cell, "a cell size [w, h] in pixels")
            .Required<ListCodec<ColourNameCodec>>("colors", &CheckerShape::colors, "two colours");
    }

    // Draw divides by the cell size and reads exactly two colours without testing either. Entering
    // the key first puts the error at that key instead of at the whole shape.
    void Check(DecodeContext& context) const {
        if (cell[0] < 1 || cell[1] < 1) {
            auto scope = context.Enter("cell");
            context.Fail("cells must be at least 1x1 pixels");
        }
        if (colors.size() != 2) {
            auto scope = context.Enter("colors");
            context.Fail(fmt::format("a checker takes two colours, found {}", colors.size()));
        }
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        auto [x, y, w, h] = RectOr(rect, canvas);
        Rgba even = palette.Colour(colors[0]);
        Rgba odd = palette.Colour(colors[1]);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                // Cells are counted from the area's corner, not the canvas's, so the top-left cell
                // has the first colour. With 2 by 2 cells, column 3 in row 0 is in cell 1 + 0,
                // odd; in row 2 it is in 1 + 1, even.
                bool isOdd = ((column / cell[0]) + (row / cell[1])) % 2 == 1;
                canvas.BlendPixel(x + column, y + row, isOdd ? odd : even);
            }
        }
    }
};

// "vertical" (true) or "horizontal".
struct VerticalCodec : engine::ValueCodec<bool> {
    static bool Decode(const Json& json, DecodeContext& context) {
        return DecodeChoice<bool>(json, context, "a direction", {{"vertical", true}, {"horizontal", false}});
    }
};

struct GradientShape : ShapeKey {
    std::optional<Rect> rect; // the whole canvas
    ColourName from;
    ColourName to;
    bool vertical = true;
    std::optional<int> steps; // one per pixel

    static void Declare(RecordFields<GradientShape>& fields) {
        DeclareShape(fields)
            .Field<OptionalCodec<RectCodec>>("rect", &GradientShape::rect)
            .Required<ColourNameCodec>("from", &GradientShape::from, kColour)
            .Required<ColourNameCodec>("to", &GradientShape::to, kColour)
            .Field<VerticalCodec>("direction", &GradientShape::vertical)
            .Field<OptionalCodec<engine::FieldCodec<int>>>("steps", &GradientShape::steps);
    }

    void Check(DecodeContext& context) const {
        // At least two steps, so that both the start and the end colour get a band.
        if (steps) {
            RequireWithin(*steps, 2, 4096, "steps", context);
        }
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        auto [x, y, w, h] = RectOr(rect, canvas);
        const Rgba start = palette.Colour(from);
        const Rgba end = palette.Colour(to);
        const int length = vertical ? h : w;
        // Without "steps" each row or column along the direction is its own band.
        const int bands = steps.value_or(length);
        auto mix = [](std::uint8_t a, std::uint8_t b, double t) {
            // The difference is computed as int, so fading to a darker value works: 200 to 100 at
            // 0.5 gives 150.
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                double position = ((vertical ? row : column) + 0.5) / length;
                // Finds the pixel's band and spreads the bands so that the first has the start
                // colour and the last the end colour. For a length of 4 the positions are 0.125,
                // 0.375, 0.625 and 0.875: four bands give t = 0, 1/3, 2/3 and 1, two bands give 0,
                // 0, 1 and 1.
                double t = std::min(1.0, std::floor(position * bands) / (bands - 1));
                canvas.BlendPixel(x + column, y + row,
                                  Rgba{mix(start.r, end.r, t), mix(start.g, end.g, t), mix(start.b, end.b, t),
                                       mix(start.a, end.a, t)});
            }
        }
    }
};

// "left" (true) or "top".
struct CopyLeftCodec : engine::ValueCodec<bool> {
    static bool Decode(const Json& json, DecodeContext& context) {
        return DecodeChoice<bool>(json, context, "a half to copy", {{"left", true}, {"top", false}});
    }
};

// Copies one half of the canvas over the other, mirrored.
struct MirrorShape : ShapeKey {
    bool copyLeft = true;

    static void Declare(RecordFields<MirrorShape>& fields) {
        DeclareShape(fields).Field<CopyLeftCodec>("copy", &MirrorShape::copyLeft);
    }

    void Draw(const Palette&, std::uint64_t, Image& canvas) const {
        if (copyLeft) {
            for (int y = 0; y < canvas.Height(); ++y) {
                for (int x = 0; x < canvas.Width() / 2; ++x) {
                    // SetPixel replaces instead of blending, so transparent pixels also clear what
                    // was in the other half. With an odd width the middle column stays: at width
                    // 5, column 0 goes to 4, 1 to 3, and 2 is left alone.
                    canvas.SetPixel(canvas.Width() - 1 - x, y, canvas.Pixel(x, y));
                }
            }
            return;
        }
        for (int y = 0; y < canvas.Height() / 2; ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                canvas.SetPixel(x, canvas.Height() - 1 - y, canvas.Pixel(x, y));
            }
        }
    }
};

// Paints the empty pixels that border on the picture. The outline lies outside the picture, so
// where the picture touches the canvas edge there is no room for it.
struct OutlineShape : ShapeKey {
    ColourName color;
    bool corners = false;

    static void Declare(RecordFields<OutlineShape>& fields) {
        DeclareShape(fields)
            .Required<ColourNameCodec>("color", &OutlineShape::color, kColour)
            .Field("corners", &OutlineShape::corners);
    }

    void Draw(const Palette& palette, std::uint64_t, Image& canvas) const {
        const Rgba colour = palette.Colour(color);
        // Half-transparent or stronger counts as solid, so faint pixels, such as the rim of a
        // glow, get no outline. Points outside the canvas are never solid, so neighbours need no
        // bounds check of their own.
        auto solid = [&](int x, int y) { return canvas.Contains(x, y) && canvas.Pixel(x, y).a >= 128; };
        std::vector<std::array<int, 2>> edge;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                if (canvas.Pixel(x, y).a != 0) {
                    continue;
                }
                bool touches = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
                // Diagonal neighbours also fill the outline's corners; without them it is joined
                // only corner to corner there.
                if (corners) {
                    touches = touches || solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) ||
                              solid(x + 1, y + 1);
                }
                if (touches) {
                    edge.push_back({x, y});
                }
            }
        }
        // Painted only after the scan. Colouring pixels during it would make them solid for their
        // neighbours, and the outline would spread across the canvas.
        for (auto [x, y] : edge) {
            canvas.SetPixel(x, y, colour);
        }
    }
};

// Reads a shape's object with the record of its kind, checks what depends on more than one key, and
// keeps the record for drawing.
template <class S> Shape DecodeShapeAs(const Json& json, DecodeContext& context) {
    S shape = engine::FieldCodec<S>::Decode(json, context);
    // Check is optional and found by name. It must be callable on a shape with the context,
    // otherwise it is skipped without a compile error.
    if constexpr (requires { shape.Check(context); }) {
        shape.Check(context);
    }
    // The record is captured by value, as the local one is gone by the time the shape is drawn.
    return Shape([shape](const Palette& palette, std::uint64_t seed, Image& canvas) {
        shape.Draw(palette, seed, canvas);
    });
}

// Plain function pointers let records of unrelated types share one constant table.
struct ShapeKind {
    const char* name;
    Shape (*decode)(const Json& json, DecodeContext& context);
};

// A new kind needs a record with Declare and Draw, plus an entry here. The order decides how the
// names are listed in the error for an unknown shape.
constexpr std::array kShapeKinds{
    ShapeKind{"rect", DecodeShapeAs<RectShape>},         ShapeKind{"panel", DecodeShapeAs<PanelShape>},
    ShapeKind{"circle", DecodeShapeAs<CircleShape>},     ShapeKind{"ring", DecodeShapeAs<RingShape>},
    ShapeKind{"glow", DecodeShapeAs<GlowShape>},         ShapeKind{"line", DecodeShapeAs<LineShape>},
    ShapeKind{"polygon", DecodeShapeAs<PolygonShape>},   ShapeKind{"arrow", DecodeShapeAs<ArrowShape>},
    ShapeKind{"pixels", DecodeShapeAs<PixelsShape>},     ShapeKind{"noise", DecodeShapeAs<NoiseShape>},
    ShapeKind{"gradient", DecodeShapeAs<GradientShape>}, ShapeKind{"checker", DecodeShapeAs<CheckerShape>},
    ShapeKind{"mirror", DecodeShapeAs<MirrorShape>},     ShapeKind{"outline", DecodeShapeAs<OutlineShape>},
};

// The kind a shape's "shape" names, as its place in kShapeKinds.
struct ShapeKindCodec : engine::ValueCodec<std::size_t> {
    static std::size_t Decode(const Json& json, DecodeContext& context) {
        const std::string name = engine::FieldCodec<std::string>::Decode(json, context);
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < kShapeKinds.size(); ++i) {
            if (name == kShapeKinds[i].name) {
                return i;
            }
            names.emplace_back(kShapeKinds[i].name);
        }
        context.Fail(fmt::format("unknown shape \"{}\" (known: {})", name, fmt::join(names, ", ")));
    }
};

// The "shape" key alone; the kind's record reads the others.
struct ShapeKindFile {
    std::size_t kind = 0;

    // Unknown keys have to be ignored here, since the object also holds the keys of its kind,
    // which this record doesn't declare.
    static void Declare(RecordFields<ShapeKindFile>& fields) {
        fields
            .Required<ShapeKindCodec>("shape", &ShapeKindFile::kind, "the name of a shape, such as \"rect\"")
            .IgnoreUnknownKeys();
    }
};

} // namespace

} // namespace tools

namespace engine {

// Reads the same object twice, first for its kind and then in full. The index needs no bounds
// check, as ShapeKindCodec returns only places it found in the table.
tools::Shape FieldCodec<tools::Shape>::Decode(const Json& json, DecodeContext& context) {
    const auto kind = FieldCodec<tools::ShapeKindFile>::Decode(json, context).kind;
    return tools::kShapeKinds[kind].decode(json, context);
}

} // namespace engine
