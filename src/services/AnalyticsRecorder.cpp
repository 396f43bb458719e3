#include "services/AnalyticsRecorder.h"

namespace cf {

void AnalyticsRecorder::Design(const std::string& id, float value) {
    events.push_back({id, value});
}

}  // namespace cf
