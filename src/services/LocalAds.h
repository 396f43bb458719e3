#pragma once

#include "services/AdPlatform.h"

namespace cf {

// The platform of a build without an ad network: there is nothing to show, so every ad counts
// as shown at once. A rewarded request then still pays out instead of waiting for ever.
class LocalAds : public AdPlatform {
public:
    void ShowRewarded(Ad& ad, const std::string& place) override;
    void ShowInterstitial(Ad& ad, const std::string& place) override;
};

}  // namespace cf
