/*
 * Checks the status bar's money, boss and experience displays in the real scene: the text they
 * show, the sounds they play and how their tweens move and settle. Values are saved first, the
 * fixture's accessor then builds the game on first use, and the tests step frames to sample a
 * tween midway and after its end.
 */
#include "FlowScene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "world/Info.h"

namespace cf {
namespace {

class InfoTest : public FlowScene {
protected:
    // The first call builds the scene, so anything start-up should read from Data must be saved
    // before it.
    Info& info() {
        if (!game) Build();
        return *game->info;
    }
    Transform& label() { return info().moneyLabel->transform(); }
    // The label's parent: a refusal shakes this whole display, while a money change bounces the
    // label alone.
    Transform& display() { return *info().moneyLabel->transform().parent(); }
    // Runs the scene while it measures, so the time spent here counts towards the tween's length.
    // Returns the largest distance of the x scale from 1.
    float Peak(Transform& t, float seconds) {
        float peak = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            peak = std::max(peak, std::abs(t.localScale().x - 1));
        }
        return peak;
    }
};

TEST_F(InfoTest, StartUpShowsTheSavedMoneyAndTheNextBoss) {
    Data::SetMoney(120);
    Data::SetLocation(4);
    Info& bar = info();
    EXPECT_EQ(bar.moneyLabel->text(), "<sprite=0>120");
    EXPECT_EQ(bar.bossLabel->text(), "Boss 5");
    EXPECT_EQ(bar.boss->value(), 0.0f);
    EXPECT_EQ(bar.experience->value(), 0.0f);
    bar.SetLevel(3);
    EXPECT_EQ(bar.levelLabel->text(), "Level 3");
}

TEST_F(InfoTest, CheckMoneyPassesSilentlyOrRefusesWithFeedbackAndAShake) {
    Data::SetMoney(120);
    Info& bar = info();
    Frames(1);
    // Having exactly the price is enough; one more, 121, is refused.
    EXPECT_TRUE(bar.CheckMoney(120));
    EXPECT_EQ(Sounds("noMoneySound"), 0);
    EXPECT_EQ(Peak(display(), 1), 0.0f) << "enough money: nothing moves";

    EXPECT_FALSE(bar.CheckMoney(121));
    EXPECT_EQ(Data::money(), 120) << "a check never pays";
    EXPECT_EQ(Sounds("noMoneySound"), 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_GT(Peak(display(), 0.9f), 0.1f) << "the whole display shakes for a second";
    // With the 0.9 s spent in Peak this makes 1.1 s, past the end of the one-second shake.
    Seconds(0.2f);
    EXPECT_EQ(display().localScale(), glm::vec3(1.0f));
}

TEST_F(InfoTest, AddMoneySavesPlaysAndBouncesTheLabel) {
    Data::SetMoney(120);
    Info& bar = info();
    Frames(1);
    // A negative amount spends: 120 becomes 70, with the same sound and bounce as a gain.
    bar.AddMoney(-50);
    EXPECT_EQ(Data::money(), 70);
    EXPECT_EQ(bar.moneyLabel->text(), "<sprite=0>70");
    EXPECT_EQ(Sounds("moneySound"), 1);
    EXPECT_GT(Peak(label(), 0.2f), 0.1f);
    Seconds(0.1f);
    EXPECT_EQ(label().localScale(), glm::vec3(1.0f));
}

TEST_F(InfoTest, RapidChangesRestartTheBounceFromRest) {
    Info& bar = info();
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        bar.AddMoney(1);
        Frames(3);
    }
    // Kill returns how many tweens it removed, so 1 shows that the five changes did not pile up.
    EXPECT_EQ(TweenManager::Of(scene).Kill(&label()), 1) << "one bounce at a time";
    bar.AddMoney(1);
    Seconds(0.3f);
    EXPECT_EQ(label().localScale(), glm::vec3(1.0f)) << "no stacked punches left off rest";
    EXPECT_EQ(Data::money(), 6);
    // The six changes fall on frames 0, 3, 6, 9, 12 and 15, and those on 0, 6 and 12 are heard.
    EXPECT_EQ(Sounds("moneySound"), 3) << "3 frames (0.05 s) apart: every other one is silent";
}

TEST_F(InfoTest, BarsAnimateOnUnscaledTimeToTheFraction) {
    Info& bar = info();
    Frames(1);
    scene.time.timeScale = 0;
    bar.SetBoss(30, 150);
    bar.SetExperience(3, 4);
    Seconds(0.1f);
    EXPECT_GT(bar.boss->value(), 0.0f) << "they move while the game stands still";
    Seconds(0.2f);
    // The bars settle at value over maximum: 30 of 150 is 0.2 and 3 of 4 is 0.75.
    EXPECT_FLOAT_EQ(bar.boss->value(), 0.2f);
    EXPECT_FLOAT_EQ(bar.experience->value(), 0.75f);
    bar.SetExperience(0, 6);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(bar.experience->value(), 0.0f);
}

}  // namespace
}  // namespace cf
