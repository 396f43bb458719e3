#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/AnalyticsSink.h"

namespace cf {

// Appends each event as one JSON line to a file, flushed per event so a crash loses nothing
// already sent: {"id": ..., "value": ...} for a design event, {"ad": "request", "type":
// "rewardedVideo", "network": ..., "placement": ...} for an advertisement event. A file that
// cannot be opened drops events silently: the game must play on without its analytics. Past
// rotateAt bytes the file moves to <path>.1 (replacing the one there) and a new one begins, so the
// log of a game played every day stays within two megabytes; where it cannot move, its older
// half is dropped instead.
class AnalyticsLog : public AnalyticsSink {
public:
    static constexpr uintmax_t rotateAt = 1024 * 1024;

    explicit AnalyticsLog(const std::string& path);

    void Design(const std::string& id, float value) override;
    void Ad(AdAction action, AdType type, const std::string& network,
            const std::string& placement) override;
    bool isOpen() const { return out.is_open(); }

private:
    void Write(const nlohmann::ordered_json& line);
    void Rotate();
    bool KeepNewestHalf();

    std::string path;
    std::ofstream out;
    uintmax_t written = 0;  // the file's size
};

}  // namespace cf
