#include "services/LocalAds.h"

#include "services/Ad.h"

namespace cf {

namespace {

// The shown-callbacks' ad identifier, which Ad does not read.
const std::string localId = "local";

}  // namespace

void LocalAds::ShowRewarded(Ad& ad, const std::string&) {
    ad.OnRewardedShown(localId);
}

void LocalAds::ShowInterstitial(Ad& ad, const std::string&) {
    ad.OnInterstitialShown(localId);
}

}  // namespace cf
