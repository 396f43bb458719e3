/*
 * Appends each event to a bounded queue; past the limit the oldest is dropped and counted.
 */
#include "services/AnalyticsRecorder.h"

namespace cf {

void AnalyticsRecorder::Design(const std::string& id, float value) {
    events.push_back({id, value});
    if (events.size() <= kept) return;
    events.pop_front();
    ++droppedEvents;
}

void AnalyticsRecorder::Ad(AdAction action, AdType type, const std::string& network,
                           const std::string& placement) {
    // After 1005 design events, 5 dropped plus 1000 kept gives 1005.
    ads.push_back({action, type, network, placement, droppedEvents + events.size()});
    if (ads.size() <= kept) return;
    ads.pop_front();
    ++droppedAds;
}

}  // namespace cf
