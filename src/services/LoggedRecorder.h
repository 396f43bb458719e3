#pragma once

#include <string>

#include "services/AnalyticsLog.h"
#include "services/AnalyticsRecorder.h"

namespace cf {

// Keeps every event for the state dump, as the recorder does, and appends it to the log in the
// data folder as well: a headless run given a folder leaves the same log a played game does.
class LoggedRecorder : public AnalyticsRecorder {
public:
    explicit LoggedRecorder(const std::string& path);

    void Design(const std::string& id, float value) override;
    void Ad(AdAction action, AdType type, const std::string& network,
            const std::string& placement) override;

private:
    AnalyticsLog log;
};

}  // namespace cf
