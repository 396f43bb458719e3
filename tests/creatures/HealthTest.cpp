/*
 * Follows the health bar through time: its label, a fast slider, a slow slider that trails it, the
 * fade and the jolt. Each test calls SetMax first, since the sliders show the value as a share of
 * the maximum, then changes the value and steps frames. The waits add up, so a check's time is the
 * sum of the steps since the last hit.
 */
#include "BodyFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cf {
namespace {

class HealthTest : public BodyFixture {
protected:
    void SetUp() override {
        bar = player->health;
        bar->gameObject().SetActive(true);
    }
    // Adding a half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 0.25 s gives 15 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float fast() const { return bar->slider->value(); }
    float slow() const { return bar->sliderSlow->value(); }
    float alpha() const { return bar->group->alpha; }
    const std::string& label() const { return bar->label->text(); }

    Health* bar = nullptr;
};

TEST_F(HealthTest, SetMaxFillsBothBarsAndShowsThemFaintly) {
    bar->SetMax(5);
    EXPECT_EQ(bar->value, 5);
    EXPECT_EQ(label(), "5/5");
    EXPECT_FLOAT_EQ(fast(), 1);
    EXPECT_FLOAT_EQ(slow(), 1);
    EXPECT_FLOAT_EQ(alpha(), 0.1f);
}

TEST_F(HealthTest, AHitShowsTheBarSlidesFastThenSlowThenFades) {
    bar->SetMax(5);
    bar->Change(-2);
    EXPECT_EQ(label(), "3/5");
    EXPECT_FLOAT_EQ(alpha(), 1);
    Seconds(0.25f);
    EXPECT_NEAR(fast(), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(slow(), 1);  // waits 0.5 s
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(slow(), 1);
    Seconds(0.25f);
    // At 0.75 s the slow bar is halfway through its slide from 1 to 3/5, which takes from 0.5 s to
    // 1.0 s.
    EXPECT_NEAR(slow(), 0.8f, 0.02f);
    Seconds(0.25f);
    EXPECT_NEAR(slow(), 0.6f, 1e-5f);
    Seconds(0.5f);  // 1.5 s: the fade begins
    EXPECT_NEAR(alpha(), 1, 0.04f);
    Seconds(0.25f);
    // A quarter of a second into the fade, alpha is midway between 1 and 0.1.
    EXPECT_NEAR(alpha(), 0.55f, 0.04f);
    Seconds(0.3f);
    EXPECT_NEAR(alpha(), 0.1f, 1e-5f);
}

TEST_F(HealthTest, HitsInQuickSuccessionHoldTheSlowBarUntilHalfASecondAfterTheLast) {
    // The hits come 0.3 s apart, less than the wait of 0.5 s, so each one starts the wait anew.
    // The slow bar is still full 0.5 s after the last hit and reaches 6/10 within the next half
    // second.
    bar->SetMax(10);
    for (int hit = 0; hit < 4; ++hit) {
        bar->Change(-1);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(slow(), 1);
        EXPECT_FLOAT_EQ(alpha(), 1);
    }
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(slow(), 1);
    Seconds(0.5f);
    EXPECT_NEAR(slow(), 0.6f, 1e-5f);
}

TEST_F(HealthTest, ANewHitDuringTheFadeShowsTheBarAgain) {
    bar->SetMax(4);
    bar->Change(-1);
    // This is 0.25 s into the fade, so the second hit has to cancel a fade already under way.
    Seconds(1.75f);
    EXPECT_LT(alpha(), 0.9f);
    bar->Change(-1);
    EXPECT_FLOAT_EQ(alpha(), 1);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_NEAR(slow(), 0.5f, 1e-5f);
}

TEST_F(HealthTest, ValueStaysWithinZeroAndMax) {
    bar->SetMax(5);
    // 5 - 7 stops at 0, and 0 + 9 below stops at 5.
    bar->Change(-7);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(label(), "0/5");
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(fast(), 0);
    EXPECT_FLOAT_EQ(slow(), 0);
    bar->Change(9);
    EXPECT_EQ(bar->value, 5);
    EXPECT_EQ(label(), "5/5");
}

TEST_F(HealthTest, TheBarJoltsAndComesBackToItsSize) {
    bar->SetMax(3);
    bar->Change(-1);
    Frames(3);
    EXPECT_GT(bar->slider->transform().localScale().x, 1.0f);
    Seconds(0.3f);
    // The size must come back exactly, or repeated hits would slowly change the bar.
    EXPECT_EQ(bar->slider->transform().localScale(), glm::vec3(1));
}

}  // namespace
}  // namespace cf
