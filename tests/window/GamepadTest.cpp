/*
 * Plays a virtual controller through SDL's event queue into the game's input and checks what the
 * game sees. A test changes the virtual device, then calls Pump, which moves SDL's events through
 * SdlInput and runs one frame; only then does the input show the change. Plugging in, pulling out
 * and plugging in again all take this path.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/SdlInput.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {
namespace {

// A controller plugged in and pulled out mid-play, played through SDL's own event queue: SDL's
// virtual joystick stands in for the device.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Hands SDL's queued events to the game, then runs a frame.
    void Pump() {
        // Reads the virtual pad's state into SDL events, which the loop below drains before the
        // frame runs, so the frame sees them all.
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            sdl.Handle(event, {540, 960}, {540, 960});
        scene.Frame(1.0f / 60.0f);
    }

    // Returns the new device's index, or a negative number on failure. An index is not an instance
    // id: callers convert it before looking the joystick up.
    int Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }

    Scene scene{1};
    Input& input = scene.system<Input>();
    SdlInput sdl{input, nullptr};
};

TEST_F(GamepadTest, APlugInSteersAndPressesAndAPullOutLetsGo) {
    const int index = Plug();
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump();
    // SDL finds a joystick by instance id only once it has been opened, and the test never opens
    // it, so a non-null result shows that SdlInput did.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the added controller was opened";

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // Half of the axis range: -16384 of 32768 is -0.5, and the sign flips on the way to the game.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    Pump();
    EXPECT_NEAR(input.padStick().x, 1.0f, 1e-3f);
    EXPECT_NEAR(input.padStick().y, 0.5f, 1e-3f) << "SDL's down is the game's up";
    EXPECT_TRUE(input.GetPadButtonDown("dpup"));
    Pump();
    EXPECT_FALSE(input.GetPadButtonDown("dpup")) << "a press lasts one frame";
    EXPECT_TRUE(input.GetPadButton("dpup")) << "the hold goes on";

    // The test centres no stick and releases no button first, so the pull-out alone has to clear
    // both.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump();
    Pump();
    EXPECT_EQ(input.padStick(), glm::vec2(0.0f));
    EXPECT_FALSE(input.GetPadButton("dpup"));

    // Plugged in again, it steers again.
    const int again = Plug();
    ASSERT_GE(again, 0);
    Pump();
    SDL_Joystick* second = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(again));
    ASSERT_NE(second, nullptr);
    SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Pump();
    EXPECT_NEAR(input.padStick().x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace cf
