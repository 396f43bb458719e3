/*
 * Maps each advertisement enum to a fixed name; callers get string literals, never freed.
 */
#include "services/AnalyticsSink.h"

namespace cf {

const char* AnalyticsSink::NameOf(AdAction action) {
    return action == AdAction::Request ? "request" : "show";
}

const char* AnalyticsSink::NameOf(AdType type) {
    return type == AdType::RewardedVideo ? "rewardedVideo" : "interstitial";
}

}  // namespace cf
