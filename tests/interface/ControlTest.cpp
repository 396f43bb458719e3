/*
 * Drives the on-screen stick with fed pointers and touches and checks what Control publishes. The
 * press flags, the touch positions and the direction are static, while the stick's base, knob and
 * canvas belong to the instance the fixture builds. Input is fed first, then a frame runs, then
 * the statics are read. The tests cover the flags, clamping, canvas units, dragging of the base,
 * showing and hiding, and presses that a button holds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/InterfaceScreens.h"
#include "engine/core/Ray.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "interface/Control.h"
#include "interface/Scheme.h"

namespace cf {
namespace {

struct Flags {
    bool down, stay, up;
    bool operator==(const Flags&) const = default;
};

// Gathers the three static flags into one value, so a check also catches a flag that should not be
// set.
Flags Read() {
    return {Control::down, Control::stay, Control::up};
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The scene's stick on a 540×960 screen: half the reference, so one pixel is two canvas units.
class ControlTest : public ::testing::Test {
protected:
    ControlTest() {
        Data::Reset();
        control = &InterfaceScreens::Stick(scene);
        Frame();
    }

    void Frame() { scene.Frame(1.0f / 60.0f); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The pixel under a canvas position.
    glm::vec2 Pixel(glm::vec2 canvas) const { return glm::vec2(270, 480) + canvas * 0.5f; }
    Input& input() { return scene.system<Input>(); }
    glm::vec3 area() const { return control->area->localPosition(); }

    Scene scene{1};
    Control* control = nullptr;
};

TEST_F(ControlTest, MouseClickReportsDownThenStayThenUpAlone) {
    input().SetPointer(PointerAction::Down, glm::vec2(100, 200));
    Frame();
    // The three flags exclude each other: the frame of the press is down without stay, and the
    // release frame is up alone.
    EXPECT_EQ(Read(), (Flags{true, false, false}));
    Frame();
    EXPECT_EQ(Read(), (Flags{false, true, false}));
    input().SetPointer(PointerAction::Move, glm::vec2(120, 210));
    Frame();
    EXPECT_EQ(Read(), (Flags{false, true, false}));
    ExpectNear(Control::touch, {120, 210, 0});
    input().SetPointer(PointerAction::Up);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, true}));
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
}

TEST_F(ControlTest, OnlyTheFirstFingerCountsAndACancelledTouchIsAnUp) {
    input().SetTouch(1, TouchPhase::Began, {50, 60});
    input().SetTouch(2, TouchPhase::Began, {400, 700});
    Frame();
    EXPECT_EQ(Read(), (Flags{true, false, false}));
    ExpectNear(Control::touch, {50, 60, 0});
    // The second finger lifts while the first rests; its end must not show as an up.
    input().SetTouch(1, TouchPhase::Stationary, {50, 60});
    input().SetTouch(2, TouchPhase::Ended, {400, 700});
    Frame();
    EXPECT_EQ(Read(), (Flags{false, true, false}));
    input().SetTouch(1, TouchPhase::Canceled, {55, 60});
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, true}));
}

TEST_F(ControlTest, PointerBeyondTheScreenIsClampedToItsEdges) {
    struct Case {
        glm::vec2 fed;
        glm::vec3 clamped;
    };
    // The last case leaves the pointer in the top right corner for the canvas check after the
    // loop: ((540 - 270) * 2, (960 - 480) * 2) = (540, 960).
    const Case cases[] = {
        {{-40, 500}, {0, 500, 0}},    {{900, 500}, {540, 500, 0}}, {{100, -5}, {100, 0, 0}},
        {{100, 2000}, {100, 960, 0}}, {{540, 960}, {540, 960, 0}},
    };
    for (const Case& c : cases) {
        // A move without a press is enough: the touch position follows the pointer while nothing
        // is held.
        input().SetPointer(PointerAction::Move, c.fed);
        Frame();
        ExpectNear(Control::touch, c.clamped);
    }
    // Canvas positions count from the screen's centre.
    ExpectNear(Control::canvasTouch, {540, 960, 0});
}

// A resized window, or a drawable twice the window's size: canvas positions still count from
// the centre of the screen as it is now, in units of the canvas's scale now.
TEST_F(ControlTest, CanvasPositionsFollowTheScreenAsItChanges) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 pixel;
        glm::vec3 canvas;
    };
    // At 1080×1920 a pixel is one unit, so 740 - 540 = 200. At 1920×1080 the height sets the
    // scale, 1080 / 1920 = 0.5625, and 112.5 / 0.5625 = 200. At 540×960 the scale is a half, so
    // 100 pixels below the centre are -200.
    const Case cases[] = {{{1080, 1920}, {540, 960}, {0, 0, 0}},
                          {{1080, 1920}, {740, 960}, {200, 0, 0}},
                          {{1920, 1080}, {960 + 112.5f, 540}, {200, 0, 0}},
                          {{540, 960}, {270, 380}, {0, -200, 0}}};
    for (const Case& c : cases) {
        input().SetScreenSize(c.screen.x, c.screen.y);
        input().SetPointer(PointerAction::Move, c.pixel);
        Frame();
        ExpectNear(Control::canvasTouch, c.canvas);
    }
}

TEST_F(ControlTest, StickDragsItsBaseOnlyBeyondItsRadius) {
    control->ShowStick(0.5f);
    struct Case {
        glm::vec2 finger;  // canvas units; the base went down at the centre
        glm::vec3 move;
        glm::vec3 area;
        glm::vec3 direction;
    };
    // The radius is 200 units and the direction is the move divided by it: 100 gives 0.5 and 200
    // gives 1. At 300 the move stops at 200 and the base follows by the remaining 100.
    const Case cases[] = {
        {{100, 0}, {100, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}},
        {{0, -200}, {0, -200, 0}, {0, 0, 0}, {0, -1, 0}},
        {{300, 0}, {200, 0, 0}, {100, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << ", " << c.finger.y);
        // Pressing brings the base under the finger, so every case starts from the centre again.
        input().SetPointer(PointerAction::Down, Pixel({0, 0}));
        Frame();
        ExpectNear(area(), {0, 0, 0});
        input().SetPointer(PointerAction::Move, Pixel(c.finger));
        Frame();
        ExpectNear(control->move, c.move);
        ExpectNear(area(), c.area);
        ExpectNear(control->point->localPosition(), c.move);
        ExpectNear(Control::direction, c.direction);
        input().SetPointer(PointerAction::Up);
        Frame();
        // Letting go sends the base back to its rest position and clears the direction.
        ExpectNear(area(), {0, -560, 0});
        ExpectNear(Control::direction, {0, 0, 0});
    }
}

TEST_F(ControlTest, FingerHeldBeforeTheStickShowsSteersFromTheRestPosition) {
    // The press comes before the stick is shown, so the base never jumps to the finger and the
    // finger is measured from the rest position.
    input().SetPointer(PointerAction::Down, Pixel({0, -560}));
    Frame();
    control->ShowStick(0.5f);
    // 100 units above the rest at -560, within the radius of 200: the base stays and the direction
    // is 0.5.
    input().SetPointer(PointerAction::Move, Pixel({0, -460}));
    Frame();
    ExpectNear(area(), {0, -560, 0});
    ExpectNear(Control::direction, {0, 0.5f, 0});
    // 300 units above the rest: 100 more than the radius, so the base moves up from -560 to -460.
    input().SetPointer(PointerAction::Move, Pixel({0, -260}));
    Frame();
    ExpectNear(area(), {0, -460, 0});
    ExpectNear(Control::direction, {0, 1, 0});
}

TEST_F(ControlTest, ShowAndHideRunOnUnscaledTimeAndGateTheDirection) {
    EXPECT_FALSE(control->stick());
    EXPECT_EQ(control->area->localScale().x, 0.0f);

    // With the time scale at 0, an animation on scaled time would never move.
    scene.time.timeScale = 0;
    control->ShowStick(0.5f);
    EXPECT_TRUE(control->stick());
    EXPECT_TRUE(control->canvas->enabled());
    // 31 frames of 1/60 second are about 0.517 seconds, just past the half second of the
    // animation.
    Frames(31);
    EXPECT_FLOAT_EQ(control->area->localScale().x, 1.0f);

    input().SetPointer(PointerAction::Down, Pixel({0, 0}));
    Frame();
    input().SetPointer(PointerAction::Move, Pixel({0, 100}));
    Frame();
    ExpectNear(Control::direction, {0, 0.5f, 0});

    // The checks that follow run before any frame: hiding switches the canvas off and clears the
    // direction and the flags at once, and only the shrinking of the stick takes time.
    control->HideStick(0.5f);
    EXPECT_FALSE(control->stick());
    EXPECT_FALSE(control->canvas->enabled());
    ExpectNear(Control::direction, {0, 0, 0});
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    input().SetPointer(PointerAction::Move, Pixel({0, 200}));
    Frame();
    // The pointer still reads while hidden; only the stick stands still.
    EXPECT_EQ(Read(), (Flags{false, true, false}));
    ExpectNear(Control::direction, {0, 0, 0});
    Frames(31);
    EXPECT_FLOAT_EQ(control->area->localScale().x, 0.0f);
}

TEST_F(ControlTest, ControlHoldingThePointerHidesItFromTheGroundAndTheStick) {
    Scheme& scheme = InterfaceScreens::BuildScreen(scene);
    scheme.canvas->SetEnabled(true);
    Frame();
    // The stick is shown so that its staying at rest below comes from the button's hold and not
    // from being hidden.
    control->ShowStick(0);
    const glm::vec2 onPlay = scheme.play->ScreenCenter();
    input().SetPointer(PointerAction::Down, onPlay);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    // 150 pixels are 300 canvas units, more than the stick's radius; a stick that had taken this
    // press would move its base and steer.
    input().SetPointer(PointerAction::Move, onPlay + glm::vec2(150, 0));
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    ExpectNear(area(), {0, -560, 0});
    ExpectNear(Control::direction, {0, 0, 0});
    // The hold lasts through the release frame, so the release is no ground touch either.
    input().SetPointer(PointerAction::Up);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    // A new press away from the button counts as a ground touch again, so the hold ended with the
    // release.
    input().SetPointer(PointerAction::Down, Pixel({0, 300}));
    Frame();
    EXPECT_EQ(Read(), (Flags{true, false, false}));
}

TEST(ControlPlanes, RayMeetsEachAxisPlane) {
    // The vector (1, -2, 2) has length 3. In steps of it from (1, 10, -2), y = 0 is met after 5
    // steps at (6, 0, 8), x = 3 after 2 at (3, 6, 2) and z = 0 after 1 at (2, 8, 0). PlaneView is
    // given a distance of 3 along the ray, which is one step as well.
    const Ray ray{{1, 10, -2}, glm::normalize(glm::vec3(1, -2, 2))};
    ExpectNear(Control::PlaneY(ray, 0), {6, 0, 8});
    ExpectNear(Control::PlaneX(ray, 3), {3, 6, 2});
    ExpectNear(Control::PlaneZ(ray, 0), {2, 8, 0});
    ExpectNear(Control::PlaneView(ray, 3), {2, 8, 0});
}

}  // namespace
}  // namespace cf
