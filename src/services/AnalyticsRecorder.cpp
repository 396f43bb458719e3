#include "services/AnalyticsRecorder.h"

namespace cf {

void AnalyticsRecorder::Design(const std::string& id, float value) {
    events.push_back({id, value});
}

void AnalyticsRecorder::Ad(AdAction action, AdType type, const std::string& network,
                           const std::string& placement) {
    ads.push_back({action, type, network, placement, events.size()});
}

}  // namespace cf
