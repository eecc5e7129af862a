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

namespace tools {

namespace {

struct Point {
    double x;
    double y;
};

Point ReadPoint(const JsonNode& node) {
    auto [x, y] = node.Pair();
    return {x, y};
}

// Calls paint(x, y) for every pixel of the canvas whose centre passes the test.
template <typename Test> void FillWhere(Image& canvas, Rgba colour, Test inside) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (inside(x + 0.5, y + 0.5)) {
                canvas.BlendPixel(x, y, colour);
            }
        }
    }
}

bool InsidePolygon(const std::vector<Point>& points, double px, double py) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(Point a, Point b, double px, double py) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double lengthSquared = dx * dx + dy * dy;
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
    double dx = std::max({left + radius - px, 0.0, px - (right - radius)});
    double dy = std::max({top + radius - py, 0.0, py - (bottom - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

void DrawRect(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "rect", "color"});
    auto [x, y, w, h] = shape["rect"].Rect();
    Rgba colour = palette.Colour(shape["color"]);
    // Bindings are captured by name, so that compilers without C++20's binding captures (clang 14) build it.
    FillWhere(canvas, colour, [x = x, y = y, w = w, h = h](double px, double py) {
        return px > x && px < x + w && py > y && py < y + h;
    });
}

void DrawPanel(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "rect", "radius", "fill", "border", "borderWidth", "highlight", "shadow"});
    auto [x, y, w, h] = shape["rect"].Rect();
    double radius = shape.OptionalNumber("radius", 0.0, 0.0, std::min(w, h) / 2.0);
    int borderWidth = shape.OptionalInteger("borderWidth", 1, 0, std::min(w, h) / 2);
    auto border = shape.Find("border");
    if (!border) {
        borderWidth = 0;
    }
    double innerLeft = x + borderWidth;
    double innerTop = y + borderWidth;
    double innerRight = x + w - borderWidth;
    double innerBottom = y + h - borderWidth;
    double innerRadius = std::max(0.0, radius - borderWidth);
    auto insideOuter = [&, x = x, y = y, w = w, h = h](double px, double py) {
        return InsideRoundedRect(x, y, x + w, y + h, radius, px, py);
    };
    auto insideInner = [&](double px, double py) {
        return InsideRoundedRect(innerLeft, innerTop, innerRight, innerBottom, innerRadius, px, py);
    };
    if (auto fill = shape.Find("fill")) {
        FillWhere(canvas, palette.Colour(*fill), insideInner);
    }
    if (border) {
        FillWhere(canvas, palette.Colour(*border),
                  [&](double px, double py) { return insideOuter(px, py) && !insideInner(px, py); });
    }
    // A one-pixel bevel just inside the border: light along the top, dark along the bottom.
    if (auto highlight = shape.Find("highlight")) {
        FillWhere(canvas, palette.Colour(*highlight),
                  [&](double px, double py) { return insideInner(px, py) && py < innerTop + 1.0; });
    }
    if (auto shadow = shape.Find("shadow")) {
        FillWhere(canvas, palette.Colour(*shadow),
                  [&](double px, double py) { return insideInner(px, py) && py > innerBottom - 1.0; });
    }
}

std::array<double, 2> Radii(const JsonNode& node) {
    if (node.IsArray()) {
        auto [rx, ry] = node.Pair();
        if (rx <= 0.0 || ry <= 0.0) {
            node.Fail("radii must be positive");
        }
        return {rx, ry};
    }
    double radius = node.Number(0.01, 10000.0);
    return {radius, radius};
}

void DrawCircle(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "center", "radius", "color"});
    Point centre = ReadPoint(shape["center"]);
    auto [rx, ry] = Radii(shape["radius"]);
    Rgba colour = palette.Colour(shape["color"]);
    FillWhere(canvas, colour, [&, rx = rx, ry = ry](double px, double py) {
        double dx = (px - centre.x) / rx;
        double dy = (py - centre.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

// Angle of a pixel around a centre in degrees, 0 pointing right and growing counter-clockwise on screen.
double ScreenAngle(Point centre, double px, double py) {
    double degrees = std::atan2(centre.y - py, px - centre.x) * 180.0 / std::numbers::pi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

void DrawRing(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "center", "radius", "width", "color", "from", "to"});
    Point centre = ReadPoint(shape["center"]);
    double radius = shape["radius"].Number(0.5, 10000.0);
    double width = shape["width"].Number(0.5, radius);
    double from = shape.OptionalNumber("from", 0.0, -360.0, 720.0);
    double to = shape.OptionalNumber("to", from + 360.0, -360.0, 1080.0);
    double sweep = to - from;
    if (sweep <= 0.0 || sweep > 360.0) {
        shape.Fail(fmt::format("the arc from {} to {} degrees must sweep more than 0 and at most 360 degrees",
                               from, to));
    }
    Rgba colour = palette.Colour(shape["color"]);
    FillWhere(canvas, colour, [&](double px, double py) {
        double distance = std::hypot(px - centre.x, py - centre.y);
        if (distance > radius || distance <= radius - width) {
            return false;
        }
        double offset = std::fmod(ScreenAngle(centre, px, py) - from + 720.0, 360.0);
        return sweep >= 360.0 || offset <= sweep;
    });
}

void DrawGlow(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "center", "radius", "color", "falloff", "steps"});
    Point centre = ReadPoint(shape["center"]);
    auto [rx, ry] = Radii(shape["radius"]);
    Rgba colour = palette.Colour(shape["color"]);
    double falloff = shape.OptionalNumber("falloff", 1.5, 0.1, 10.0);
    int steps = shape.OptionalInteger("steps", 4, 0, 255);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            double dx = (x + 0.5 - centre.x) / rx;
            double dy = (y + 0.5 - centre.y) / ry;
            double distance = std::sqrt(dx * dx + dy * dy);
            if (distance >= 1.0) {
                continue;
            }
            double strength = std::pow(1.0 - distance, falloff);
            // Banding the fade into a few alpha levels keeps the glow looking like pixel art.
            if (steps > 0) {
                strength = std::ceil(strength * steps) / steps;
            }
            Rgba faded = colour;
            faded.a = static_cast<std::uint8_t>(std::lround(colour.a * strength));
            canvas.BlendPixel(x, y, faded);
        }
    }
}

void DrawLine(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "from", "to", "width", "color"});
    auto [x0, y0] = shape["from"].IntegerPair();
    auto [x1, y1] = shape["to"].IntegerPair();
    double width = shape.OptionalNumber("width", 1.0, 1.0, 1000.0);
    Rgba colour = palette.Colour(shape["color"]);
    if (width > 1.0) {
        Point a{x0 + 0.5, y0 + 0.5};
        Point b{x1 + 0.5, y1 + 0.5};
        FillWhere(canvas, colour,
                  [&](double px, double py) { return DistanceToSegment(a, b, px, py) <= width / 2.0; });
        return;
    }
    // A one-pixel line with no doubled Pixels (Bresenham).
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1;
    int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        canvas.BlendPixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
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

std::vector<Point> Points(const JsonNode& node) {
    std::vector<Point> result;
    for (const JsonNode& item : node.Elements()) {
        result.push_back(ReadPoint(item));
    }
    if (result.size() < 3) {
        node.Fail(fmt::format("a polygon needs at least 3 points, found {}", result.size()));
    }
    return result;
}

void DrawPolygon(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "points", "color"});
    std::vector<Point> corners = Points(shape["points"]);
    Rgba colour = palette.Colour(shape["color"]);
    FillWhere(canvas, colour, [&](double px, double py) { return InsidePolygon(corners, px, py); });
}

void DrawArrow(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "from", "to", "width", "head", "headWidth", "color"});
    Point tail = ReadPoint(shape["from"]);
    Point tip = ReadPoint(shape["to"]);
    double length = std::hypot(tip.x - tail.x, tip.y - tail.y);
    if (length <= 0.0) {
        shape.Fail("\"from\" and \"to\" must differ");
    }
    double width = shape.OptionalNumber("width", 2.0, 0.5, length);
    double head = shape.OptionalNumber("head", std::min(length, width * 2.0), 0.5, length);
    double headWidth = shape.OptionalNumber("headWidth", head * 2.0, 0.5, 10000.0);
    Rgba colour = palette.Colour(shape["color"]);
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
    FillWhere(canvas, colour, [&](double px, double py) {
        return InsidePolygon(shaft, px, py) || InsidePolygon(tipTriangle, px, py);
    });
}

void DrawPixels(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "at", "rows", "scale", "flip"});
    std::array<int, 2> at{0, 0};
    if (auto found = shape.Find("at")) {
        at = found->IntegerPair();
    }
    int scale = shape.OptionalInteger("scale", 1, 1, 64);
    Image stamp = DecodePixelRows(shape["rows"], palette);
    if (shape.OptionalBoolean("flip", false)) {
        stamp = stamp.FlippedHorizontally();
    }
    for (int y = 0; y < stamp.Height() * scale; ++y) {
        for (int x = 0; x < stamp.Width() * scale; ++x) {
            canvas.BlendPixel(at[0] + x, at[1] + y, stamp.Pixel(x / scale, y / scale));
        }
    }
}

std::array<int, 4> OptionalRect(const JsonNode& shape, const Image& canvas) {
    auto found = shape.Find("rect");
    return found ? found->Rect() : std::array<int, 4>{0, 0, canvas.Width(), canvas.Height()};
}

void DrawNoise(const JsonNode& shape, const Palette& palette, std::uint64_t seed, Image& canvas) {
    shape.AllowKeys({"shape", "rect", "colors", "density", "seed"});
    auto [x, y, w, h] = OptionalRect(shape, canvas);
    std::vector<Rgba> colours;
    for (const JsonNode& colour : shape["colors"].Elements()) {
        colours.push_back(palette.Colour(colour));
    }
    if (colours.empty()) {
        shape["colors"].Fail("needs at least one colour");
    }
    double density = shape["density"].Number(0.0, 1.0);
    Random random(seed ^ HashName(fmt::format("noise{}", shape.OptionalInteger("seed", 0, 0, 1 << 30))));
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            bool painted = random.Unit() < density;
            std::size_t pick = random.Next() % colours.size();
            if (painted) {
                canvas.BlendPixel(column, row, colours[pick]);
            }
        }
    }
}

void DrawChecker(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "rect", "cell", "colors"});
    auto [x, y, w, h] = OptionalRect(shape, canvas);
    auto cell = shape["cell"].IntegerPair();
    if (cell[0] < 1 || cell[1] < 1) {
        shape["cell"].Fail("cells must be at least 1x1 pixels");
    }
    auto colourNodes = shape["colors"].Elements();
    if (colourNodes.size() != 2) {
        shape["colors"].Fail(fmt::format("a checker takes two colours, found {}", colourNodes.size()));
    }
    Rgba even = palette.Colour(colourNodes[0]);
    Rgba odd = palette.Colour(colourNodes[1]);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            bool isOdd = ((column / cell[0]) + (row / cell[1])) % 2 == 1;
            canvas.BlendPixel(x + column, y + row, isOdd ? odd : even);
        }
    }
}

void DrawGradient(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "rect", "from", "to", "direction", "steps"});
    auto [x, y, w, h] = OptionalRect(shape, canvas);
    Rgba from = palette.Colour(shape["from"]);
    Rgba to = palette.Colour(shape["to"]);
    std::string direction = shape.Find("direction") ? shape["direction"].String() : "vertical";
    if (direction != "vertical" && direction != "horizontal") {
        shape["direction"].Fail(
            fmt::format("\"{}\" is not a direction; use \"vertical\" or \"horizontal\"", direction));
    }
    bool vertical = direction == "vertical";
    int length = vertical ? h : w;
    int steps = shape.OptionalInteger("steps", length, 2, 4096);
    auto mix = [](std::uint8_t a, std::uint8_t b, double t) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            double position = ((vertical ? row : column) + 0.5) / length;
            double t = std::min(1.0, std::floor(position * steps) / (steps - 1));
            canvas.BlendPixel(
                x + column, y + row,
                Rgba{mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t)});
        }
    }
}

void DrawMirror(const JsonNode& shape, const Palette&, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "copy"});
    std::string copy = shape.Find("copy") ? shape["copy"].String() : "left";
    if (copy == "left") {
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width() / 2; ++x) {
                canvas.SetPixel(canvas.Width() - 1 - x, y, canvas.Pixel(x, y));
            }
        }
    } else if (copy == "top") {
        for (int y = 0; y < canvas.Height() / 2; ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                canvas.SetPixel(x, canvas.Height() - 1 - y, canvas.Pixel(x, y));
            }
        }
    } else {
        shape["copy"].Fail(fmt::format("\"{}\" is not a half to copy; use \"left\" or \"top\"", copy));
    }
}

void DrawOutline(const JsonNode& shape, const Palette& palette, std::uint64_t, Image& canvas) {
    shape.AllowKeys({"shape", "color", "corners"});
    Rgba colour = palette.Colour(shape["color"]);
    bool corners = shape.OptionalBoolean("corners", false);
    auto solid = [&](int x, int y) { return canvas.Contains(x, y) && canvas.Pixel(x, y).a >= 128; };
    std::vector<std::array<int, 2>> edge;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y).a != 0) {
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
        canvas.SetPixel(x, y, colour);
    }
}

using ShapeDrawer = void (*)(const JsonNode&, const Palette&, std::uint64_t, Image&);

struct ShapeKind {
    const char* name;
    ShapeDrawer draw;
};

constexpr std::array kShapeKinds{
    ShapeKind{"rect", DrawRect},       ShapeKind{"panel", DrawPanel},       ShapeKind{"circle", DrawCircle},
    ShapeKind{"ring", DrawRing},       ShapeKind{"glow", DrawGlow},         ShapeKind{"line", DrawLine},
    ShapeKind{"polygon", DrawPolygon}, ShapeKind{"arrow", DrawArrow},       ShapeKind{"pixels", DrawPixels},
    ShapeKind{"noise", DrawNoise},     ShapeKind{"gradient", DrawGradient}, ShapeKind{"checker", DrawChecker},
    ShapeKind{"mirror", DrawMirror},   ShapeKind{"outline", DrawOutline},
};

} // namespace

std::vector<std::string> ShapeNames() {
    std::vector<std::string> names;
    for (const ShapeKind& kind : kShapeKinds) {
        names.emplace_back(kind.name);
    }
    return names;
}

void DrawShape(const JsonNode& shape, const Palette& palette, std::uint64_t seed, Image& canvas) {
    std::string name = shape["shape"].String();
    for (const ShapeKind& kind : kShapeKinds) {
        if (name == kind.name) {
            kind.draw(shape, palette, seed, canvas);
            return;
        }
    }
    shape["shape"].Fail(fmt::format("unknown shape \"{}\" (known: {})", name, fmt::join(ShapeNames(), ", ")));
}

} // namespace tools
