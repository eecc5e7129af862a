#pragma once

#include <SDL.h>
#include <optional>
#include <span>

namespace engine {

class Preferences;

// Where the game's window goes and how large it is. A first start takes the largest common 16:9 size
// whose window, frame included, fits the usable area of the display; later starts take the place and
// size the player left, kept in the stored preferences, as long as they still fit a display.
struct WindowPlacement {
    // The window's frame: what a window manager adds around the drawn area.
    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        bool Framed() const { return top != 0 || left != 0 || bottom != 0 || right != 0; }
    };

    struct Position {
        int x = 0;
        int y = 0;
        bool operator==(const Position&) const = default;
    };

    // Where the frame's top-left corner goes (what a new window's position sets), and the size of the
    // drawn area. No position: centred on the display.
    std::optional<Position> framePosition;
    int width = 0;
    int height = 0;

    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 270;
    static constexpr const char* kXKey = "window.x";
    static constexpr const char* kYKey = "window.y";
    static constexpr const char* kWidthKey = "window.width";
    static constexpr const char* kHeightKey = "window.height";

    // The largest common 16:9 size whose window with this frame fits into usable; the smallest
    // common size (cut to the usable area) when none does.
    static SDL_Point FirstSize(SDL_Rect usable, Frame frame);
    // The place stored in preferences, when its size is at least the minimum and fits one of the
    // usable areas; its position only when the window then lies wholly on that display's bounds.
    // Nothing when no size is stored or it does not fit (the display changed).
    static std::optional<WindowPlacement> Stored(const Preferences& preferences,
                                                 std::span<const SDL_Rect> usable,
                                                 std::span<const SDL_Rect> bounds);
    // Stores the place for the next start (in memory; the preferences' flush writes it).
    void Store(Preferences& preferences) const;

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace engine
