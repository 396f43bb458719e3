/*
 * Checks how ad requests turn into rewards, platform calls and analytics events. The fixture
 * installs an event recorder, and a test can also install a platform that only notes what it was
 * asked for, so that the ad counts as shown when the test itself calls OnRewardedShown or
 * OnInterstitialShown. With the ads flag on, as Data::Reset leaves it, a reward is paid without
 * any ad, so tests that need real requests call Data::SetAds(false) first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "services/Ad.h"
#include "services/AdPlatform.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"

namespace cf {
namespace {

// A platform that shows nothing by itself: the test reports ads as shown when it wants to.
class WaitingPlatform : public AdPlatform {
public:
    // The prefix tells the two kinds of ad apart in one list: a rewarded request for "Chest" is
    // kept as "R:Chest".
    void ShowRewarded(Ad&, const std::string& place) override { asked.push_back("R:" + place); }
    void ShowInterstitial(Ad&, const std::string& place) override { asked.push_back("I:" + place); }
    std::vector<std::string> asked;
};

class AdTest : public testing::Test {
protected:
    // Data is reset first because the expected ids depend on it: location 0 gives the tag
    // "Boss000". Analytics takes ownership of the recorder, so the raw pointer is good only while
    // that recorder stays installed.
    AdTest() {
        Data::Reset();
        recorder =
            &static_cast<AnalyticsRecorder&>(Analytics::Use(std::make_unique<AnalyticsRecorder>()));
        ad = &scene.CreateObject("Ad").AddComponent<Ad>();
    }
    // The recorder is installed in static state, which outlives the fixture and would otherwise
    // reach the next test.
    ~AdTest() override { Analytics::Reset(); }

    // Replaces the component's own platform. The reference is taken before the move, since the
    // unique_ptr is null afterwards.
    WaitingPlatform& Waiting() {
        auto platform = std::make_unique<WaitingPlatform>();
        WaitingPlatform& installed = *platform;
        ad->platform = std::move(platform);
        return installed;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& sent : recorder->events)
            ids.push_back(sent.id);
        return ids;
    }

    Scene scene{1};
    Ad* ad = nullptr;
    AnalyticsRecorder* recorder = nullptr;
    int rewards = 0;
};

TEST_F(AdTest, FlagOnGrantsRewardsAtOnceAndSkipsInterstitialsSilently) {
    WaitingPlatform& platform = Waiting();
    ad->ShowRewarded("Chest", [this] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "synchronously";
    ad->ShowInterstitial("Next");
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(recorder->ads.empty());
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_EQ(ad->place, "") << "nothing is pending";
}

TEST_F(AdTest, FlagOffReportsTheRequestAndPaysOutOnceWhenShown) {
    Data::SetAds(false);
    WaitingPlatform& platform = Waiting();
    ad->ShowRewarded("Chest", [this] { ++rewards; });
    EXPECT_EQ(rewards, 0) << "not before the ad was shown";
    EXPECT_EQ(platform.asked, std::vector<std::string>{"R:Chest"});
    // One request sends two design events, one named after the placement and one after the kind of
    // ad.
    EXPECT_EQ(Ids(),
              (std::vector<std::string>{"Ad:ChestRequest:Boss000", "Ad:RewardedRequest:Boss000"}));
    ASSERT_EQ(recorder->ads.size(), 1u);
    EXPECT_EQ(recorder->ads[0].action, AdAction::Request);

    ad->OnRewardedShown("platform id");
    EXPECT_EQ(rewards, 1);
    // The callback is used up by the first report, so this second one pays nothing but is still
    // sent to analytics.
    ad->OnRewardedShown("platform id");
    EXPECT_EQ(rewards, 1) << "a reward runs at most once";
    // Each shown call still reports, with the last placement.
    EXPECT_EQ(Ids(),
              (std::vector<std::string>{"Ad:ChestRequest:Boss000", "Ad:RewardedRequest:Boss000",
                                        "Ad:Chest:Boss000", "Ad:Rewarded:Boss000",
                                        "Ad:Chest:Boss000", "Ad:Rewarded:Boss000"}));
    ASSERT_EQ(recorder->ads.size(), 3u);
    EXPECT_EQ(recorder->ads[2].action, AdAction::Show);
    EXPECT_EQ(recorder->ads[2].placement, "Chest");
}

TEST_F(AdTest, ANewRequestReplacesThePendingOne) {
    Data::SetAds(false);
    Waiting();
    int first = 0;
    ad->ShowRewarded("Chest", [&first] { ++first; });
    ad->ShowRewarded("Revive", [this] { ++rewards; });
    ad->OnRewardedShown("");
    // The replaced callback is dropped, not queued: one shown ad pays only the newest request.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(recorder->events.back().id, "Ad:Rewarded:Boss000");
    EXPECT_EQ(recorder->ads.back().placement, "Revive");

    ad->ShowInterstitial("Next");
    ad->OnInterstitialShown("");
    EXPECT_EQ(Ids().back(), "Ad:Interstitial:Boss000");
    EXPECT_EQ(recorder->ads.back().type, AdType::Interstitial);
    EXPECT_EQ(recorder->ads.back().placement, "Next");
}

// Waiting() is not called here, so the component keeps the platform it came with, which reports
// the ad as shown inside the request call. Two ads, each requested and shown, with two design
// events per step, give the eight ids.
TEST_F(AdTest, TheLocalPlatformCountsEveryAdAsShownAtOnce) {
    Data::SetAds(false);
    ad->ShowRewarded("Chest", [this] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    ad->ShowInterstitial("Next");
    EXPECT_EQ(Ids(),
              (std::vector<std::string>{"Ad:ChestRequest:Boss000", "Ad:RewardedRequest:Boss000",
                                        "Ad:Chest:Boss000", "Ad:Rewarded:Boss000",
                                        "Ad:NextRequest:Boss000", "Ad:InterstitialRequest:Boss000",
                                        "Ad:Next:Boss000", "Ad:Interstitial:Boss000"}));
    ASSERT_EQ(recorder->ads.size(), 4u);
    const AdAction actions[] = {AdAction::Request, AdAction::Show, AdAction::Request,
                                AdAction::Show};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(recorder->ads[i].action, actions[i]) << i;
}

// This test has no fixture, so it clears the static state itself before it builds the scene.
TEST(AdScene, TheGameSceneHoldsTheHooks) {
    Data::Reset();
    Analytics::Reset();
    Scene scene(1);
    GameScene::Build(scene);
    Ad* ad = Ad::active();
    ASSERT_NE(ad, nullptr);
    int rewards = 0;
    ad->ShowRewarded("Chest", [&rewards] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "fresh saves: the flag is on";
}

}  // namespace
}  // namespace cf
