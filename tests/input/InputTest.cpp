/*
 * Feeds keys, pointer actions and touches to Input and reads back what a frame sees of them. Fed
 * events wait until the next Scene::Frame, which turns them into one frame's state; the screen
 * size alone applies without a frame. Edges such as down, up, began and ended last a single frame,
 * so each test alternates feeding, running a frame and checking.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {
namespace {

struct InputTest : ::testing::Test {
    Scene scene;
    Input& input = scene.system<Input>();

    void Frame() { scene.Frame(1.0f / 60.0f); }
    // down / held / up of the primary button in this frame, as "DHU" letters.
    std::string Button() const {
        // The three letters are independent: the frame of a press reads "DH-", since the button is
        // both newly down and held.
        std::string s;
        s += input.GetMouseButtonDown(0) ? 'D' : '-';
        s += input.GetMouseButton(0) ? 'H' : '-';
        s += input.GetMouseButtonUp(0) ? 'U' : '-';
        return s;
    }
};

TEST_F(InputTest, KeyFedBeforeAFrameIsPressedInThatFrameOnly) {
    input.PressKey("Space");
    EXPECT_FALSE(input.GetKeyDown("space")) << "not before the frame runs";
    Frame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKeyDown("SPACE"));
    EXPECT_FALSE(input.GetKeyDown("a"));
    Frame();
    EXPECT_FALSE(input.GetKeyDown("space"));
}

TEST_F(InputTest, PointerEdgesLastOneFrameAndATapBetweenFramesIsNotLost) {
    struct Step {
        const char* feed;  // d: down, m: move, u: up, '-': nothing
        const char* seen;
    };
    auto play = [&](std::initializer_list<Step> steps) {
        int frame = 0;
        for (const Step& step : steps) {
            // Every letter of one feed arrives before the same frame, which is how "du" becomes a
            // tap between two frames.
            for (const char* f = step.feed; *f; ++f) {
                if (*f == 'd') input.SetPointer(PointerAction::Down, glm::vec2(10, 20));
                if (*f == 'm') input.SetPointer(PointerAction::Move, glm::vec2(30, 40));
                if (*f == 'u') input.SetPointer(PointerAction::Up);
            }
            Frame();
            EXPECT_EQ(Button(), step.seen) << "frame " << frame << " after '" << step.feed << "'";
            ++frame;
        }
    };
    play({{"d", "DH-"}, {"-", "-H-"}, {"m", "-H-"}, {"u", "--U"}, {"-", "---"}});
    play({{"du", "DH-"}, {"-", "--U"}, {"-", "---"}});  // a tap inside one frame
    // A frame reports one change of the button at most, and the rest wait their turn. Down, up,
    // down fed together are seen as "DH-", "--U", "DH-" over three frames, and the last press then
    // stays held until its own release.
    play({{"dud", "DH-"}, {"-", "--U"}, {"-", "DH-"}, {"u", "--U"}});
    play({{"u", "---"}});  // releasing what is not held reports nothing
    // The last position fed was the press at (10, 20) in the third run; a release carries no
    // position and leaves it alone.
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));
}

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
    input.SetTouch(3, TouchPhase::Began, {100, 200});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Nothing was fed for the finger, so it stays in the list and turns stationary.
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.SetTouch(3, TouchPhase::Moved, {110, 190});
    input.SetTouch(3, TouchPhase::Moved, {120, 180});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Two moves before one frame merge, and the delta spans both: (120, 180) - (100, 200) = (20,
    // -20).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(20, -20));
    input.SetTouch(5, TouchPhase::Began, {500, 500});
    input.SetTouch(3, TouchPhase::Ended, {120, 180});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended) << "the first finger stays first";
    EXPECT_EQ(input.GetTouch(1).fingerId, 5);
    // An ended touch is listed for the one frame that reports it, then dropped, so finger 5 moves
    // up to index 0.
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // Began and cancelled before one frame: seen as began, then cancelled.
    input.SetTouch(7, TouchPhase::Began, {1, 1});
    input.SetTouch(7, TouchPhase::Canceled, {1, 1});
    Frame();
    // Finger 5 is still down at index 0, so the new finger is at index 1.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.touchCount(), 1);

    // A finger first fed as moving has begun there.
    input.SetTouch(9, TouchPhase::Moved, {2, 2});
    Frame();
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, ScreenSizeAppliesAtOnceAndNeverDropsBelowOnePixel) {
    input.SetScreenSize(1080, 2400);
    EXPECT_EQ(input.screenSize(), glm::ivec2(1080, 2400));
    // Each axis is held at 1 or more by itself, so a minimised window can't give a zero or
    // negative size to divide by.
    input.SetScreenSize(0, -5);
    EXPECT_EQ(input.screenSize(), glm::ivec2(1, 1));
}

}  // namespace
}  // namespace cf
