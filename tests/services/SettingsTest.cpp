/*
 * Works the settings panel inside the real game scene and checks what its controls leave behind in
 * the saves, the analytics events, the feedback log, the camera and the time scale. PressGear
 * builds the scene and presses the gear once the build phase is open; Open goes on until the panel
 * takes input. Both call Build, so a test writes the saves it wants to start from before them and
 * touches the game only after. The rate test stands apart, on a bare scene with one component.
 */
#include <functional>
#include <string>

#include "ServicesScene.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "interface/Rate.h"
#include "interface/Scheme.h"
#include "interface/Settings.h"
#include "interface/View.h"

namespace cf {
namespace {

class SettingsTest : public ServicesScene {
protected:
    // Usable only after PressGear or Open: game is null until Build has run.
    Settings& settings() { return *game->settings; }
    float fieldOfView() { return View::active()->cam->fieldOfView; }

    // From start-up into the open build phase, then the status bar's gear.
    void PressGear() {
        Build();
        ASSERT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3)) << "build mode opens";
        Press("info.Settings");
    }
    // PressGear returns while the panel is still scaling in; this waits up to 60 frames more for
    // it to be enabled, which tests that work its controls need.
    void Open() {
        PressGear();
        ASSERT_TRUE(RunUntil([&] { return settings().enabled(); }, 1)) << "the panel opens";
    }
};

TEST_F(SettingsTest, OpeningShowsTheSavedValuesAndSendsAndSavesNothing) {
    Data::SetZoom(2);
    Data::SetSpeed(1);
    Data::SetSound(false);
    PressGear();
    // Still scaling in (0.25 s): buttons and sliders do nothing, and a dragged slider goes back.
    EXPECT_FALSE(settings().enabled());
    // Press runs two frames and Slide one, so both end well inside the 15 frames that 0.25 s
    // takes.
    Press("settings.ToggleSound");
    Slide("settings.zoom", 0);
    EXPECT_FALSE(Data::sound());
    EXPECT_EQ(Data::zoom(), 2);
    EXPECT_EQ(settings().zoom->value(), 2);

    ASSERT_TRUE(RunUntil([&] { return settings().enabled(); }, 1));
    EXPECT_EQ(settings().zoom->value(), 2);
    EXPECT_EQ(settings().speed->value(), 1);
    EXPECT_FALSE(settings().soundOn->gameObject().activeSelf());
    EXPECT_TRUE(settings().vibroOn->gameObject().activeSelf());
    // Setting the sliders and marks from the saves must not pass for a change made by the player.
    EXPECT_TRUE(EventsOf("Settings:").empty());
    // The fallback of -1 is never a saved value here, so a missing key can't be mistaken for a
    // match.
    EXPECT_EQ(Data::store().getInt("Zoom", -1), 2) << "written only by the test";
    EXPECT_EQ(Data::store().getInt("Speed", -1), 1);
    EXPECT_EQ(scale(), 0) << "the game stands while the panel is open";
}

// One row per toggle. The members are functions because the values are read again after each
// press, and because the rows are built before the scene is.
struct ToggleCase {
    const char* control;
    const char* param;
    std::function<bool()> saved;
    std::function<Image*(Settings&)> mark;
    // The feedback a click of the toggle gives: the click sound, or the haptic pulse.
    std::function<int()> feedback;
};

TEST_F(SettingsTest, TogglesSaveShowAndReportTheNewValueAfterAClickOfTheOldOne) {
    const ToggleCase cases[] = {
        // Vibration first: game time stands while the panel is open, so after one pulse the
        // pulses' 0.05 s spacing lets no other through.
        {"settings.ToggleVibro", "Vibro", [] { return Data::vibro(); },
         [](Settings& s) { return s.vibroOn; }, [this] { return Pulses(); }},
        {"settings.ToggleSound", "Sound", [] { return Data::sound(); },
         [](Settings& s) { return s.soundOn; }, [this] { return Sounds("clickSound"); }},
    };
    Open();
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.control);
        // The parameter is part of the identifier, as in "Settings:Sound:Boss000", so each row
        // finds only its own events.
        const std::string id = std::string("Settings:") + c.param + ":Boss000";
        int before = c.feedback();
        Press(c.control);
        EXPECT_FALSE(c.saved());
        EXPECT_FALSE(c.mark(settings())->gameObject().activeSelf());
        EXPECT_EQ(c.feedback(), before + 1) << "switching off: the click is still felt";
        // Counted afresh, since the total now includes the click that switched the setting off.
        before = c.feedback();
        Press(c.control);
        EXPECT_TRUE(c.saved());
        EXPECT_TRUE(c.mark(settings())->gameObject().activeSelf());
        EXPECT_EQ(c.feedback(), before) << "switching on: the click was played while off";
        const auto sent = EventsOf(id);
        // Stops here on a wrong count, because both entries are indexed below.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].value, 0);
        EXPECT_EQ(sent[1].value, 1);
    }
}

TEST_F(SettingsTest, ZoomIsSavedReportedAndAppliedAtOnceWhilePaused) {
    // Slider value and the field of view it must lead to, 18 + 2 * value: 0 gives 18, 1 gives 20,
    // 2 gives 22. The order makes the second and third steps real changes, one of them across the
    // whole range.
    const std::pair<float, float> steps[] = {{2, 22}, {0, 18}, {1, 20}};
    Open();
    for (auto [value, fov] : steps) {
        const int clicks = Sounds("clickSound");
        Slide("settings.zoom", value);
        EXPECT_EQ(Data::zoom(), static_cast<int>(value));
        EXPECT_EQ(Sounds("clickSound"), clicks + 1);
        EXPECT_EQ(EventsOf("Settings:Zoom:").back().value, value);
        // Runs 33 frames. Game time is stopped, so only a change driven by unscaled time can
        // arrive by then.
        Seconds(0.55f);
        EXPECT_FLOAT_EQ(fieldOfView(), fov) << "unscaled: the paused game still zooms";
    }
    EXPECT_EQ(EventsOf("Settings:Zoom:").size(), 3u);
}

TEST_F(SettingsTest, SpeedIsSavedAndReportedAtOnceAndTakesEffectAtTheUnpause) {
    Open();
    Slide("settings.speed", 2);
    EXPECT_EQ(Data::speed(), 2);
    const auto sent = EventsOf("Settings:Speed:");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, 2);
    // Sixty frames with the new speed saved: the saved value alone must not start the game again.
    Seconds(1);
    EXPECT_EQ(scale(), 0) << "still paused";

    Press("settings.Hide");
    ASSERT_TRUE(RunUntil([&] { return !settings().canvas->isShown(); }, 1));
    // Once the panel has gone, 36 more frames let the time scale climb from 0 to 2.0, the scale
    // that speed setting 2 stands for.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_TRUE(game->scheme->enabled()) << "back in the build phase it left";
}

TEST_F(SettingsTest, TheRateButtonOnlyClicks) {
    Open();
    const int clicks = Sounds("clickSound");
    // Counts events of every kind, not just those of the settings, so the button may send nothing
    // at all.
    const size_t sent = events().size();
    Press("settings.Rate");
    EXPECT_EQ(Sounds("clickSound"), clicks + 1);
    EXPECT_EQ(events().size(), sent);
    EXPECT_TRUE(settings().canvas->isShown());
}

TEST_F(SettingsTest, DamagedSavedSettingsAreClampedBeforeUse) {
    Data::SetZoom(7);
    Data::SetSpeed(-3);
    // Written by key as plain integers, since the numbers 5 and -1 are not values a switch can
    // have.
    Data::Set("Sound", 5);
    Data::Set("Vibro", -1);
    Open();
    EXPECT_FLOAT_EQ(fieldOfView(), 22) << "the farthest step";
    EXPECT_EQ(settings().zoom->value(), 2);
    EXPECT_EQ(settings().speed->value(), 0);
    // Speed -3 is clamped to 0, whose time scale is 1.
    EXPECT_EQ(game->timeScale, 1.0f);
    // Only 1 reads as on; a toggle then writes a proper value.
    EXPECT_FALSE(settings().soundOn->gameObject().activeSelf());
    EXPECT_FALSE(settings().vibroOn->gameObject().activeSelf());
    Press("settings.ToggleSound");
    EXPECT_EQ(Data::Get("Sound", 0), 1);
}

TEST_F(SettingsTest, AResetClosesTheOpenPanelAndItOpensAgain) {
    Open();
    game->ResetProgress();
    // No frame runs after the reset, so the panel has to be hidden within the call itself.
    EXPECT_FALSE(settings().canvas->isShown());
    ASSERT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3));
    Press("info.Settings");
    EXPECT_FALSE(settings().enabled()) << "disabled again while it opens";
    ASSERT_TRUE(RunUntil([&] { return settings().enabled(); }, 1));
    // A reopened panel must end at full size, whatever scale it had when the reset closed it.
    EXPECT_EQ(settings().panel->localScale(), glm::vec3(1.0f));
}

// A level torn down (Retry here) while the panel pops in or out: the teardown stops
// every tween, and the panel must not stay on screen half grown with every button dead.
class SettingsTeardown : public SettingsTest, public testing::WithParamInterface<bool> {};

TEST_P(SettingsTeardown, ThePanelClosesAndOpensAgainUsable) {
    const bool closing = GetParam();
    if (closing) {
        Open();
        Press("settings.Hide");
    } else {
        PressGear();
    }
    // Five frames, about 0.08 s, leave the opening panel part of the way through its 0.25 s.
    Frames(5);
    game->Retry();
    ASSERT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3));
    EXPECT_FALSE(settings().canvas->isShown());
    // The pause must be lifted too: with the panel gone, the scale has to return to the game's own
    // within a second.
    EXPECT_TRUE(RunUntil([&] { return scale() == game->timeScale; }, 1));

    Press("info.Settings");
    ASSERT_TRUE(RunUntil([&] { return settings().enabled(); }, 1)) << "the gear opens it again";
    // Sound is on in fresh saves, so a saved false shows that the reopened panel's buttons really
    // respond.
    Press("settings.ToggleSound");
    EXPECT_FALSE(Data::sound());
    Press("settings.Hide");
    ASSERT_TRUE(RunUntil([&] { return !settings().canvas->isShown(); }, 1));
    EXPECT_TRUE(RunUntil([&] { return scale() == game->timeScale; }, 1));
}

// Bool() runs the test with false and true; the generator names the runs Opening and Closing
// instead of by index.
INSTANTIATE_TEST_SUITE_P(PopInAndClose, SettingsTeardown, testing::Bool(),
                         [](const auto& info) { return info.param ? "Closing" : "Opening"; });

TEST(RateTest, MayAskOnlyWhenThePlayTimeHasJustReachedANewListedTime) {
    struct Case {
        int time;
        int showed;
        bool canShow;
    };
    const Case cases[] = {
        {0, 0, false},       // nothing played
        {290, 0, false},     // not a listed time
        {300, 0, true},      // the first one
        {300, 300, false},   // shown at this very time
        {310, 300, false},   // past it, before the next
        {900, 300, true},    // the next listed time
        {900, 1800, false},  // shown later than now (a save from another device)
    };
    Data::Reset();
    Scene scene(1);
    Rate& rate = scene.CreateObject("Rate").AddComponent<Rate>();
    rate.levels = {300, 900, 1800};
    // One component serves all rows, as canShow() must follow the play time and last showing saved
    // just before it.
    for (const Case& c : cases) {
        Data::SetTime(c.time);
        Data::SetRateShowed(c.showed);
        EXPECT_EQ(rate.canShow(), c.canShow) << "time " << c.time << ", shown " << c.showed;
    }
    Data::SetTime(1800);
    Data::SetRateShowed(900);
    ASSERT_TRUE(rate.canShow());
    // Show() records the current play time, 1800, as the time of showing, which then blocks a
    // second one just as in the row with 300 and 300.
    rate.Show();
    EXPECT_EQ(Data::rateShowed(), 1800);
    EXPECT_FALSE(rate.canShow());
}

}  // namespace
}  // namespace cf
