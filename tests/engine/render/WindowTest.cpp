#include "engine/render/Window.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "tests/support/EnvScope.h"

#include <gtest/gtest.h>

namespace {

// A real window on SDL's dummy video driver (no display needed).
class WindowOnDummyDriver : public ::testing::Test {
protected:
    testing_support::EnvScope driver{"SDL_VIDEODRIVER", "dummy"};
    engine::Application application{"test", engine::AppPaths{"/nonexistent/data", "/nonexistent/config"}};
    engine::Screen screen{0, 0};

    static SDL_Point Size(const engine::Window& window) {
        SDL_Point size{};
        SDL_GetWindowSize(window.Native(), &size.x, &size.y);
        return size;
    }
};

TEST_F(WindowOnDummyDriver, FullScreenInAndOutAnyNumberOfTimesGivesTheWindowBack) {
    engine::Window window(application, std::nullopt);
    window.Update(screen);
    const SDL_Point windowed = Size(window);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    for (int round = 0; round < 3; ++round) {
        window.SetFullScreen(true);
        window.Update(screen);
        EXPECT_TRUE(screen.FullScreen());
        EXPECT_EQ(screen.Width(), display.w) << "the picture is drawn for the whole display";
        EXPECT_EQ(screen.Height(), display.h);
        window.SetFullScreen(false);
        window.Update(screen);
        EXPECT_FALSE(screen.FullScreen());
        EXPECT_EQ(Size(window).x, windowed.x) << "round " << round;
        EXPECT_EQ(Size(window).y, windowed.y) << "round " << round;
        EXPECT_EQ(screen.Width(), window.Device().Width()) << "the screen follows the drawn size";
        EXPECT_EQ(screen.Height(), window.Device().Height());
    }
}

TEST_F(WindowOnDummyDriver, TheCommandLinesFullScreenHoldsOverTheGamesWishUntilThePlayerSwitches) {
    application.SetResolution(800, 450, false);
    engine::Window window(application, true);
    window.Update(screen);
    EXPECT_TRUE(window.IsFullScreen()) << "--fullscreen starts full screen";
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    EXPECT_TRUE(window.HandleEvent(f11));
    window.Update(screen);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(Size(window).x, 800);
    EXPECT_EQ(Size(window).y, 450);
}

} // namespace
