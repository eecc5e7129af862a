/*
 * Opens real windows on SDL's dummy driver to check their first size, the stored place and the way
 * in and out of full screen. The application holds the wanted mode and the preferences; Update
 * brings the window into that mode and passes the drawn size and mode on to the screen. Changes to
 * the application therefore show in window and screen only after the next Update.
 */
#include "engine/render/Window.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "tests/support/EnvScope.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::WindowPlacement;

// A real window on SDL's dummy video driver (no display needed; its display is 1024 x 768).
class WindowOnDummyDriver : public ::testing::Test {
protected:
    // Must come before the members below, because SDL reads this variable when its video part
    // starts. Being the first member, it is also undone last.
    testing_support::EnvScope driver{"SDL_VIDEODRIVER", "dummy"};
    testing_support::TempDir folder;
    engine::Application application{"test", engine::AppPaths{folder / "data", folder / "config"}};
    engine::Screen screen{0, 0};

    // Asks SDL for the window's own size. The device's width, used elsewhere in these tests, is
    // the size that is drawn and need not be the same on every display.
    static SDL_Point Size(const engine::Window& window) {
        SDL_Point size{};
        SDL_GetWindowSize(window.Native(), &size.x, &size.y);
        return size;
    }
    static SDL_Point Position(const engine::Window& window) {
        SDL_Point position{};
        SDL_GetWindowPosition(window.Native(), &position.x, &position.y);
        return position;
    }
};

TEST_F(WindowOnDummyDriver, AFirstStartOpensAtTheLargestCommonSizeThatFitsAndTheNextAtTheLeftPlace) {
    {
        // The first window lives in its own block, so it is gone before the second opens. The
        // place passes between them through the application's preferences, written by StorePlace.
        // 800 x 500 is not a 16:9 size, so getting it back shows that the stored size is used as
        // it is.
        engine::Window window(application);
        window.Update(screen);
        EXPECT_EQ(Size(window).x, 1024) << "1024 x 576 is the largest common 16:9 size on 1024 x 768";
        EXPECT_EQ(Size(window).y, 576);
        EXPECT_EQ(screen.Width(), window.Device().Width());
        SDL_SetWindowSize(window.Native(), 800, 500); // the player resizes and moves it
        SDL_SetWindowPosition(window.Native(), 40, 30);
        window.StorePlace();
    }
    engine::Window window(application);
    EXPECT_EQ(Size(window).x, 800);
    EXPECT_EQ(Size(window).y, 500);
    EXPECT_EQ(Position(window).x, 40);
    EXPECT_EQ(Position(window).y, 30);
}

TEST_F(WindowOnDummyDriver, FullScreenInAndOutAnyNumberOfTimesGivesTheWindowBack) {
    engine::Window window(application);
    window.Update(screen);
    SDL_SetWindowPosition(window.Native(), 50, 60);
    const SDL_Point windowed = Size(window);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    // Several rounds, because a small shift in size or position at each switch could go unnoticed
    // after one and would add up over more.
    for (int round = 0; round < 3; ++round) {
        application.SetFullScreen(true);
        window.Update(screen);
        EXPECT_TRUE(screen.FullScreen());
        EXPECT_EQ(screen.Width(), display.w) << "the picture is drawn for the whole display";
        EXPECT_EQ(screen.Height(), display.h);
        application.SetFullScreen(false);
        window.Update(screen);
        EXPECT_FALSE(screen.FullScreen());
        EXPECT_EQ(Size(window).x, windowed.x) << "round " << round;
        EXPECT_EQ(Size(window).y, windowed.y) << "round " << round;
        EXPECT_EQ(Position(window).x, 50) << "round " << round;
        EXPECT_EQ(Position(window).y, 60) << "round " << round;
        EXPECT_EQ(screen.Width(), window.Device().Width()) << "the screen follows the drawn size";
    }
}

TEST_F(WindowOnDummyDriver, AFullScreenStartStoresAndGivesBackTheWindowItWasLeftAs) {
    // Both the stored place and the mode have to be set before the window is constructed, as the
    // constructor reads them.
    WindowPlacement{WindowPlacement::Position{20, 10}, 640, 400}.Store(application.Prefs());
    application.SetFullScreen(true);
    engine::Window window(application);
    window.Update(screen);
    EXPECT_TRUE(window.IsFullScreen()) << "the first frame is already full screen";
    window.StorePlace();
    EXPECT_EQ(application.Prefs().GetInt(WindowPlacement::kWidthKey, 0), 640)
        << "full screen stores the window to come back to, not the display";

    // The event is zeroed first, so it stands for a plain first press with no modifier and no
    // repeat. HandleEvent returns true when it has used the event.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    EXPECT_TRUE(window.HandleEvent(f11));
    EXPECT_FALSE(application.FullScreen()) << "the key switches the application's mode at once";
    // Until this call only the application's mode has changed. The window now returns to the 640 x
    // 400 it was stored with, though it has not been shown that way in this run.
    window.Update(screen);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(Size(window).x, 640);
    EXPECT_EQ(Size(window).y, 400);
    EXPECT_EQ(Position(window).x, 20);
}

} // namespace
