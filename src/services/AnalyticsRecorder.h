#pragma once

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

    void Design(const std::string& id, float value) override;

    std::vector<Sent> events;
};

}  // namespace cf
