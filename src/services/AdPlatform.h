#pragma once

#include <string>

namespace cf {

class Ad;

// The advertisement platform behind Ad: it shows the requested ad and, once it has been shown,
// calls ad.OnRewardedShown or ad.OnInterstitialShown, now or in a later frame.
class AdPlatform {
public:
    virtual ~AdPlatform() = default;

    virtual void ShowRewarded(Ad& ad, const std::string& place) = 0;
    virtual void ShowInterstitial(Ad& ad, const std::string& place) = 0;
};

}  // namespace cf
