#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/AnalyticsSink.h"

namespace cf {

// Keeps every event in memory, in the order sent: what headless runs and tests read back.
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
        // How many design events came before it: places it among them.
        size_t after = 0;
    };

    void Design(const std::string& id, float value) override;
    void Ad(AdAction action, AdType type, const std::string& network,
            const std::string& placement) override;

    std::vector<Sent> events;
    std::vector<AdSent> ads;
};

}  // namespace cf
