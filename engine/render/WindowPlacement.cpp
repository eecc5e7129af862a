/*
 * Picks a window size for a first start and turns a placement into stored preferences and back.
 * Stored checks what it reads against the display rectangles the caller passes in, size first and
 * position second: an unusable size discards the whole placement, an unusable position only
 * itself. Nothing here touches a window.
 */
#include "engine/render/WindowPlacement.h"

#include "engine/platform/Preferences.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {
// Common 16:9 window sizes, largest first.
constexpr std::array<SDL_Point, 9> kCommonSizes{{{3840, 2160},
                                                 {3200, 1800},
                                                 {2560, 1440},
                                                 {1920, 1080},
                                                 {1600, 900},
                                                 {1280, 720},
                                                 {1024, 576},
                                                 {960, 540},
                                                 {640, 360}}};

// Marks a coordinate that was not stored. Zero or -1 would not do, as a display left of or above
// the main one has negative coordinates.
constexpr int32_t kAbsent = std::numeric_limits<int32_t>::min();

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
} // namespace

SDL_Point WindowPlacement::FirstSize(SDL_Rect usable, Frame frame) {
    // A usable area of 1920x1040 with a frame 30 high on top leaves 1920x1010, so 1920x1080 is
    // passed over and 1600x900 is taken.
    const int width = usable.w - frame.left - frame.right;
    const int height = usable.h - frame.top - frame.bottom;
    for (const SDL_Point& size : kCommonSizes) {
        if (size.x <= width && size.y <= height) {
            return size;
        }
    }
    const SDL_Point smallest = kCommonSizes.back();
    // Each axis is cut by itself, so the shape may change: room for 800x300 gives 640x300. The
    // minimum wins over the room, so 400 wide still gives 480.
    return {std::clamp(width, kMinWidth, smallest.x), std::clamp(height, kMinHeight, smallest.y)};
}

std::optional<WindowPlacement> WindowPlacement::Stored(const Preferences& preferences,
                                                       std::span<const SDL_Rect> usable,
                                                       std::span<const SDL_Rect> bounds) {
    WindowPlacement place;
    place.width = preferences.GetInt(kWidthKey, 0);
    place.height = preferences.GetInt(kHeightKey, 0);
    // A size that was never stored reads as 0 and leaves here too.
    if (place.width < kMinWidth || place.height < kMinHeight) {
        return std::nullopt;
    }
    const bool fits = std::any_of(usable.begin(), usable.end(), [&](const SDL_Rect& area) {
        return place.width <= area.w && place.height <= area.h;
    });
    if (!fits) {
        return std::nullopt;
    }
    const int32_t x = preferences.GetInt(kXKey, kAbsent);
    const int32_t y = preferences.GetInt(kYKey, kAbsent);
    const SDL_Rect window{x, y, place.width, place.height};
    // Each display is tested alone, so a window straddling two of them keeps its size but loses
    // its position.
    if (x != kAbsent && y != kAbsent &&
        std::any_of(bounds.begin(), bounds.end(),
                    [&](const SDL_Rect& display) { return Contains(display, window); })) {
        place.framePosition = Position{x, y};
    }
    return place;
}

void WindowPlacement::Store(Preferences& preferences) const {
    preferences.SetInt(kWidthKey, width);
    preferences.SetInt(kHeightKey, height);
    if (framePosition) {
        preferences.SetInt(kXKey, framePosition->x);
        preferences.SetInt(kYKey, framePosition->y);
    } else {
        // Without this, a position from an earlier store would be read back with the new size.
        preferences.DeleteKey(kXKey);
        preferences.DeleteKey(kYKey);
    }
}

} // namespace engine
