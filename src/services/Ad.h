#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace cf {

class AdPlatform;

// The hooks through which a rewarded or an interstitial advertisement is requested and reported.
// While the saved "Ads" flag is 1 (its default) no ad is shown: a rewarded request grants its
// reward at once and an interstitial request does nothing. Otherwise each request is reported,
// kept as the one pending request and handed to the platform, whose callbacks report the ad as
// shown and pay out the reward.
class Ad : public Component {
public:
    Ad();
    ~Ad() override;

    static Ad* active();

    void ShowRewarded(const std::string& place, std::function<void()> onReward);
    void ShowInterstitial(const std::string& place);
    // The platform's callbacks; id is the platform's and is not used.
    void OnRewardedShown(const std::string& id);
    void OnInterstitialShown(const std::string& id);

    // The placement of the pending request; stays after the request is done.
    std::string place;
    // Runs at most once, when the pending rewarded ad has been shown; empty when none is pending.
    std::function<void()> onReward;
    // LocalAds unless a platform is installed; null: requests are reported and wait for
    // callbacks from outside.
    std::unique_ptr<AdPlatform> platform;
};

}  // namespace cf
