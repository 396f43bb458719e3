#pragma once

#include <string>

namespace cf {

// The analytics service's own kinds of advertisement event.
enum class AdAction { Request, Show };
enum class AdType { RewardedVideo, Interstitial };

// Where analytics events go: the service client in a shipped build, a file or memory here. The
// game never waits for a sink and never hears back from it.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // Once per scene, before its first event: a service client connects here; the log and the
    // recorder are ready when made.
    virtual void Initialize() {}
    // One design event: a colon-separated identifier and its value.
    virtual void Design(const std::string& id, float value) = 0;
    // One advertisement event: what happened to which kind of ad, from which network and for
    // which placement.
    virtual void Ad(AdAction action, AdType type, const std::string& network,
                    const std::string& placement) = 0;

    // "request", "show"; "rewardedVideo", "interstitial": the names the log and the state use.
    static const char* NameOf(AdAction action);
    static const char* NameOf(AdType type);
};

}  // namespace cf
