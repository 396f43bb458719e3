#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "services/AnalyticsSink.h"

namespace cf {

// Keeps the newest events in memory, in the order sent: what headless runs and tests read back. A
// run of hours would otherwise grow by every event it sends.
class AnalyticsRecorder : public AnalyticsSink {
public:
    struct Sent {
        std::string id;
        float value = 0;
    };
    struct AdSent {
        AdAction action = AdAction::Request;
        AdType type = AdType::RewardedVideo;
        std::string network;
        std::string placement;
        // How many design events came before it, counted from the first one sent (dropped ones
        // too): places it among them.
        size_t after = 0;
    };

    // The events and the ad events kept, each; older ones are dropped and counted.
    static constexpr size_t kept = 1000;

    void Design(const std::string& id, float value) override;
    void Ad(AdAction action, AdType type, const std::string& network,
            const std::string& placement) override;

    std::deque<Sent> events;
    std::deque<AdSent> ads;
    size_t droppedEvents = 0;
    size_t droppedAds = 0;
};

}  // namespace cf
