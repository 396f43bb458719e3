#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/AnalyticsSink.h"

namespace cf {

// Appends each event as one JSON line to a file, flushed per event so a crash loses nothing
// already sent: {"id": ..., "value": ...} for a design event, {"ad": "request", "type":
// "rewardedVideo", "network": ..., "placement": ...} for an advertisement event. A file that
// cannot be opened drops events silently: the game must play on without its analytics.
class AnalyticsLog : public AnalyticsSink {
public:
    explicit AnalyticsLog(const std::string& path);

    void Design(const std::string& id, float value) override;
    void Ad(AdAction action, AdType type, const std::string& network,
            const std::string& placement) override;
    bool isOpen() const { return out.is_open(); }

private:
    void Write(const nlohmann::ordered_json& line);

    std::ofstream out;
};

}  // namespace cf
