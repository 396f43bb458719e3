/*
 * Passes each design and ad event first to the recorder base, then with the same arguments to the
 * log built on the constructor's path.
 */
#include "services/LoggedRecorder.h"

namespace cf {

LoggedRecorder::LoggedRecorder(const std::string& path) : log(path) {}

void LoggedRecorder::Design(const std::string& id, float value) {
    AnalyticsRecorder::Design(id, value);
    log.Design(id, value);
}

void LoggedRecorder::Ad(AdAction action, AdType type, const std::string& network,
                        const std::string& placement) {
    AnalyticsRecorder::Ad(action, type, network, placement);
    log.Ad(action, type, network, placement);
}

}  // namespace cf
