/*
 * Checks a whole-number slider from 0 to 2, driven directly, by a finger and by a queued slide.
 * Each test gets a fresh scene holding one slider, 600 by 100 units and centred on the screen, and
 * a listener that appends every notified value to a shared list. Pointer input and queued slides
 * take effect only when a frame runs, so those tests set the input first, call Frame, then read
 * the value, the selection and the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

namespace cf {
namespace {

struct SliderTest : UiFixture, ::testing::Test {
    Slider* zoom = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        Canvas& canvas = AddCanvas("settings");
        zoom = &AddSlider(canvas.transform(), "settings.zoom", {0, 0}, {600, 100});
        zoom->minValue = 0;
        zoom->maxValue = 2;
        zoom->wholeNumbers = true;
        zoom->onValueChanged.add([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, WholeNumbersRoundHalvesToEvenAndClamp) {
    struct Case {
        float set, value;
    };
    // 0.5 and 1.5 are both ties: each goes to its even neighbour, 0 and 2, where rounding halves
    // up would turn 0.5 into 1. -3 and 7 lie outside the range and stop at its ends.
    for (Case c : {Case{1.4f, 1}, {0.5f, 0}, {1.5f, 2}, {1.6f, 2}, {-3, 0}, {7, 2}}) {
        zoom->SetValueWithoutNotify(c.set);
        EXPECT_EQ(zoom->value(), c.value) << c.set;
    }
    EXPECT_TRUE(changes.empty()) << "set without notify never raises";
}

TEST_F(SliderTest, SetValueRaisesOnlyOnChange) {
    zoom->SetValue(1);
    zoom->SetValue(1.2f);  // rounds to the same value
    zoom->SetValue(2);
    EXPECT_EQ(changes, (std::vector<float>{1, 2}));
}

TEST_F(SliderTest, AFingerSetsTheValueUnderItAndDragsIt) {
    // Starting in the middle, without notifying, makes both the press to 2 and the drag to 0 real
    // changes, so the list ends as exactly {2, 0}.
    zoom->SetValueWithoutNotify(1);
    const glm::vec2 right = zoom->ScreenPointForValue(2);
    EXPECT_NEAR(right.x, Pixel({299, 0}).x, 1e-3f) << "just inside the right edge";
    input().SetPointer(PointerAction::Down, right);
    Frame();
    EXPECT_EQ(zoom->value(), 2);
    EXPECT_EQ(events().currentSelected(), zoom);
    input().SetPointer(PointerAction::Move, Pixel({-1000, 500}));  // far off: clamped, still held
    Frame();
    EXPECT_EQ(zoom->value(), 0);
    EXPECT_EQ(events().currentSelected(), zoom);
    input().SetPointer(PointerAction::Up);
    Frame();
    EXPECT_EQ(changes, (std::vector<float>{2, 0}));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    RectTransform& fill = AddElement(zoom->transform(), {0, 0}, {0, 0}, "fill");
    RectTransform& handle = AddElement(zoom->transform(), {0, 0}, {40, 0}, "handle");
    zoom->fillRect = &fill;
    zoom->handleRect = &handle;
    // 1 is halfway from 0 to 2, so the fill reaches from the left edge at -300 to the centre, and
    // the handle sits at 0. Both elements were added with no height or no width of their own to
    // match: the slider lays them out.
    zoom->SetValueWithoutNotify(1);
    EXPECT_EQ(fill.ScreenRect(), (Rect{Pixel({-300, -50}), Pixel({0, 50})}));
    EXPECT_EQ(handle.ScreenCenter(), Pixel({0, 0}));
    zoom->SetValueWithoutNotify(2);
    EXPECT_EQ(fill.ScreenRect().max, Pixel({300, 50}));
    EXPECT_EQ(handle.ScreenCenter(), Pixel({300, 0}));
}

// Keeps what is selected while components update, which a check made after Frame could not see.
// Each frame overwrites it.
struct SelectedDuringUpdate : Component {
    Selectable* seen = nullptr;
    void Update() override { seen = scene().system<EventSystem>().currentSelected(); }
};

TEST_F(SliderTest, AScriptedSlideActsLikeAFingerForOneFrame) {
    auto& probe = scene->CreateObject("probe").AddComponent<SelectedDuringUpdate>();
    events().QueueSlide(*zoom, 2);
    EXPECT_TRUE(changes.empty()) << "waits for the frame's input step";
    Frame();
    EXPECT_EQ(zoom->value(), 2);
    EXPECT_EQ(changes, (std::vector<float>{2}));
    EXPECT_EQ(probe.seen, zoom) << "the stick ignores the pointer in that frame";
    Frame();
    EXPECT_EQ(probe.seen, nullptr);

    zoom->interactable = false;
    events().QueueSlide(*zoom, 0);
    Frame();
    EXPECT_EQ(zoom->value(), 2) << "a slider that refuses the pointer refuses the script too";
}

}  // namespace
}  // namespace cf
