#include "engine/core/World.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Screen.h"
#include "tests/support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A pad made by SDL itself (its virtual joystick, mapped like any game controller), read through the
// game's SDL input source: the whole way a real pad's events take, from SDL's queue to the named
// buttons and axes of the input map.
class SdlGamepad : public ::testing::Test {
protected:
    SdlGamepad() {
        input.AddSource(source);
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        m_index = SDL_JoystickAttachVirtualEx(&description);
        m_joystick = m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr;
    }
    ~SdlGamepad() override {
        if (m_joystick != nullptr) {
            SDL_JoystickClose(m_joystick);
        }
        if (m_index >= 0) {
            SDL_JoystickDetachVirtual(m_index);
        }
    }

    void Frame() { input.BeginFrame(world); }
    // The pad's state changes and SDL reads it, as it does between two frames of the game.
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
        SDL_PumpEvents();
    }
    void Axis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
        SDL_PumpEvents();
    }

    testing_support::TestGame game;
    engine::World& world = game.World();
    engine::Screen screen{640, 360};
    engine::SdlInputSource source{nullptr, screen, 1.0f, "no-such-mappings.txt", {}};
    engine::InputSystem input{game.Assets().Find<engine::InputMap>(engine::InputMap::kAssetName)};
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

TEST_F(SdlGamepad, ButtonsAndSticksArriveAndAQuickPressKeepsBothEdges) {
    ASSERT_GE(m_index, 0) << SDL_GetError();
    ASSERT_NE(m_joystick, nullptr) << SDL_GetError();
    Frame();
    ASSERT_EQ(input.GamepadCount(), 1u) << "the plugged pad arrives as an added controller";

    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Submit")) << "pressed and released between two frames";
    EXPECT_TRUE(input.GetButtonUp("Submit"));
    EXPECT_FALSE(input.GetButton("Submit"));
    EXPECT_EQ(input.LastDevice(), engine::InputSystem::Device::Gamepad);

    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    Frame();
    EXPECT_EQ(input.GetAxisPressed("Vertical"), -1.0f) << "a quick d-pad press still moves a menu";

    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768); // pushed up: SDL counts up as negative
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxisRaw("Mouse Y"), 1.0f);

    Button(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(input.GetButton("Cancel"));
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    SDL_JoystickDetachVirtual(m_index);
    m_index = -1;
    Frame();
    EXPECT_TRUE(input.GamepadRemovedThisFrame());
    EXPECT_EQ(input.GamepadCount(), 0u);
    EXPECT_FALSE(input.GetButton("Cancel")) << "an unplugged pad holds nothing";
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

} // namespace
