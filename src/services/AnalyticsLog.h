#pragma once

#include <fstream>
#include <string>

#include "services/AnalyticsSink.h"

namespace cf {

// Appends each event as one JSON line ({"id": ..., "value": ...}) to a file, flushed per event so
// a crash loses nothing already sent. A file that cannot be opened drops events silently: the
// game must play on without its analytics.
class AnalyticsLog : public AnalyticsSink {
public:
    explicit AnalyticsLog(const std::string& path);

    void Design(const std::string& id, float value) override;
    bool isOpen() const { return out.is_open(); }

private:
    std::ofstream out;
};

}  // namespace cf
