#pragma once

#include <string>

namespace cf {

// Where analytics events go: the service client in a shipped build, a file or memory here. The
// game never waits for a sink and never hears back from it.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // One design event: a colon-separated identifier and its value.
    virtual void Design(const std::string& id, float value) = 0;
};

}  // namespace cf
