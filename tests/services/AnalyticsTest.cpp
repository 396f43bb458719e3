/*
 * Checks which events the analytics calls send and what the Analytics component does by itself in
 * a running scene. Calls pass through the static Analytics to an AnalyticsRecorder, whose lists
 * the tests compare. The level tag and play time in those events come from Data, so tests set Data
 * before they send. Adding the component to a scene sends the start event and begins the social
 * client's set-up; the frames that follow move the saved play time on in steps of ten seconds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"
#include "services/SocialClient.h"

namespace cf {
namespace {

class AnalyticsTest : public testing::Test {
protected:
    // After the reset, location and play time are 0, which the start event's id and value rely on.
    // Analytics owns the recorder; the pointer only looks at it.
    AnalyticsTest() {
        Data::Reset();
        recorder =
            &static_cast<AnalyticsRecorder&>(Analytics::Use(std::make_unique<AnalyticsRecorder>()));
    }
    ~AnalyticsTest() override { Analytics::Reset(); }

    AnalyticsRecorder* recorder = nullptr;
};

TEST_F(AnalyticsTest, LevelTagPadsToThreeDigitsAndNeverCuts) {
    // Three digits is a least width, not a limit: 12 is padded to "012", while 1234 keeps all four
    // digits.
    const std::pair<int, const char*> cases[] = {
        {0, "Boss000"}, {12, "Boss012"}, {999, "Boss999"}, {1234, "Boss1234"}};
    for (auto [location, tag] : cases) {
        Data::SetLocation(location);
        EXPECT_EQ(Analytics::LevelTag(), tag);
    }
}

struct Design {
    std::string id;
    float value;
};

// The network is not listed, because the check expects "Ad" for every case.
struct AdExpected {
    AdAction action;
    AdType type;
    std::string placement;
    size_t after;  // design events sent before it
};

struct OperationCase {
    const char* name;
    std::function<void()> send;
    std::vector<Design> design;
    std::vector<AdExpected> ads;
};

// Level 3 and 70 s of play: the level tag and "time" values are told apart from the arguments.
TEST_F(AnalyticsTest, EveryOperationSendsItsEventsInOrder) {
    // Several calls put their argument in twice: Size(5) sends 5 as the value of "SizeUp", then
    // puts it in the id "Size5" with the play time, 70, as the value.
    const OperationCase cases[] = {
        {"Size",
         [] { Analytics::Size(5); },
         {{"Player:SizeUp:Boss003", 5}, {"Player:Size5:Boss003", 70}},
         {}},
        {"Play",
         [] { Analytics::Play(4, 120); },
         {{"Player:StartSize:Boss003", 4},
          {"Player:StartTime:Boss003", 70},
          {"Player:StartMoney:Boss003", 120}},
         {}},
        {"LevelUp",
         [] { Analytics::LevelUp(6); },
         {{"Player:LevelUp:Boss003", 6}, {"Player:Level6:Boss003", 70}},
         {}},
        {"Fail",
         [] { Analytics::Fail(2); },
         {{"Player:Fail:Boss003", 2}, {"Player:Fail2:Boss003", 70}},
         {}},
        {"Event",
         [] { Analytics::Event("Settings", "Zoom", 2); },
         {{"Settings:Zoom:Boss003", 2}},
         {}},
        {"Rewarded requested",
         [] { Analytics::Rewarded("Chest", false); },
         {{"Ad:ChestRequest:Boss003", 0}, {"Ad:RewardedRequest:Boss003", 0}},
         {{AdAction::Request, AdType::RewardedVideo, "Chest", 2}}},
        {"Rewarded shown",
         [] { Analytics::Rewarded("Chest", true); },
         {{"Ad:Chest:Boss003", 0}, {"Ad:Rewarded:Boss003", 0}},
         {{AdAction::Show, AdType::RewardedVideo, "Chest", 2}}},
        {"Interstitial requested",
         [] { Analytics::Interstitial("Next", false); },
         {{"Ad:NextRequest:Boss003", 0}, {"Ad:InterstitialRequest:Boss003", 0}},
         {{AdAction::Request, AdType::Interstitial, "Next", 2}}},
        {"Interstitial shown",
         [] { Analytics::Interstitial("Next", true); },
         {{"Ad:Next:Boss003", 0}, {"Ad:Interstitial:Boss003", 0}},
         {{AdAction::Show, AdType::Interstitial, "Next", 2}}},
    };
    // The lambdas above run only in c.send(), so setting the location and time after the table is
    // built still reaches them.
    Data::SetLocation(3);
    Data::SetTime(70);
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the sizes and indexes below count that case's events alone.
        recorder->events.clear();
        recorder->ads.clear();
        c.send();
        // Fatal on purpose: with fewer events than expected, the loop below would read past the
        // end.
        ASSERT_EQ(recorder->events.size(), c.design.size());
        for (size_t i = 0; i < c.design.size(); ++i) {
            EXPECT_EQ(recorder->events[i].id, c.design[i].id);
            EXPECT_EQ(recorder->events[i].value, c.design[i].value) << c.design[i].id;
        }
        ASSERT_EQ(recorder->ads.size(), c.ads.size());
        for (size_t i = 0; i < c.ads.size(); ++i) {
            const AnalyticsRecorder::AdSent& sent = recorder->ads[i];
            EXPECT_EQ(sent.action, c.ads[i].action);
            EXPECT_EQ(sent.type, c.ads[i].type);
            EXPECT_EQ(sent.network, "Ad");
            EXPECT_EQ(sent.placement, c.ads[i].placement);
            EXPECT_EQ(sent.after, c.ads[i].after) << "the ad event follows its design events";
        }
    }
}

// A headless run of hours keeps its memory flat: only the newest events stay for the state dump.
TEST_F(AnalyticsTest, TheRecorderKeepsTheNewestThousandEventsAndCountsTheRest) {
    // Of 1500 events the oldest 500 go, so the first one kept is number 500. An ad goes out at
    // every third step, from 0 to 1497, which makes 500.
    for (int i = 0; i < 1500; ++i) {
        recorder->Design("Player:Tick:" + std::to_string(i), static_cast<float>(i));
        if (i % 3 == 0) recorder->Ad(AdAction::Show, AdType::Interstitial, "Ad", "Next");
    }
    ASSERT_EQ(recorder->events.size(), AnalyticsRecorder::kept);
    EXPECT_EQ(recorder->events.front().id, "Player:Tick:500");
    EXPECT_EQ(recorder->events.back().id, "Player:Tick:1499");
    EXPECT_EQ(recorder->droppedEvents, 500u);
    EXPECT_EQ(recorder->ads.size(), 500u) << "500 ads fit";
    // The last ad follows events 0 to 1497, which are 1498. An index into the kept list could not
    // pass 1000, so the number has to include dropped events.
    EXPECT_EQ(recorder->ads.back().after, 1498u) << "counted from the first event sent";
}

TEST_F(AnalyticsTest, StartSendsTheTimeBeforeTheFirstCountAndCountsOnGameTime) {
    Scene scene(1);
    // The start event goes out while the component is being added, before any frame, so it carries
    // the play time from before the first count.
    scene.CreateObject("Analytics").AddComponent<Analytics>();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].id, "Player:Start:Boss000");
    EXPECT_EQ(recorder->events[0].value, 0);

    scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 10) << "the first count runs without delay";
    // 600 frames of 1/60 s are 10 s of game time, enough for one more count.
    for (int i = 0; i < 600; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 20);

    // Paused: real seconds pass, game time and the counter do not.
    scene.time.timeScale = 0;
    // These 20 s would add two counts if the counter ran on real time.
    for (int i = 0; i < 1200; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 20);
}

TEST_F(AnalyticsTest, DamagedPlayTimesCountOnWithoutWrapping) {
    // Pairs of the saved time and the time after one count of 10: -25 is taken as 0 and becomes
    // 10, while INT_MAX - 5 would overflow and stops at INT_MAX.
    const std::pair<int, int> cases[] = {
        {-25, 10},               // negative reads as 0
        {INT_MAX - 5, INT_MAX},  // stops at the limit
        {INT_MAX, INT_MAX},
    };
    for (auto [saved, counted] : cases) {
        Data::SetTime(saved);
        // A new scene for each case, because the count without delay happens only once, in the
        // component's first frame.
        Scene scene(1);
        scene.CreateObject("Analytics").AddComponent<Analytics>();
        scene.Frame(1.0f / 60);
        EXPECT_EQ(Data::time(), counted) << "saved " << saved;
    }
}

// A social network's client that finishes its set-up only when told to.
class RecordingSocial : public SocialClient {
public:
    bool isInitialized() const override { return initialized; }
    // Keeps the callback instead of calling it, so a test can look at the state between request
    // and completion.
    void Initialize(std::function<void()> done) override {
        ++initializations;
        onInitialized = std::move(done);
    }
    void ActivateApp() override { ++activations; }

    // The flag is set before the callback runs, so code in the callback that asks isInitialized()
    // gets true. Calling an empty std::function would throw, hence the check.
    void Finish() {
        initialized = true;
        if (onInitialized) onInitialized();
    }

    bool initialized = false;
    int initializations = 0;
    int activations = 0;
    std::function<void()> onInitialized;
};

TEST_F(AnalyticsTest, ActivationIsReportedOnceTheSocialClientIsReady) {
    // Installed before the component is added, since the component turns to the social client as
    // soon as it starts.
    auto& social =
        static_cast<RecordingSocial&>(Analytics::UseSocial(std::make_unique<RecordingSocial>()));
    {
        Scene first(1);
        first.CreateObject("Analytics").AddComponent<Analytics>();
        EXPECT_EQ(social.initializations, 1);
        EXPECT_EQ(social.activations, 0) << "not before the client is ready";
        social.Finish();
        EXPECT_EQ(social.activations, 1);
    }
    // The client outlives the first scene and is ready by now, so the new component reports
    // activation at once.
    Scene second(1);
    second.CreateObject("Analytics").AddComponent<Analytics>();
    EXPECT_EQ(social.initializations, 1) << "a ready client is not set up again";
    EXPECT_EQ(social.activations, 2);
}

}  // namespace
}  // namespace cf
