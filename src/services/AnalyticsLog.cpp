#include "services/AnalyticsLog.h"

#include <nlohmann/json.hpp>

namespace cf {

AnalyticsLog::AnalyticsLog(const std::string& path) : out(path, std::ios::app) {}

void AnalyticsLog::Design(const std::string& id, float value) {
    if (!out.is_open()) return;
    nlohmann::ordered_json line;
    line["id"] = id;
    line["value"] = value;
    out << line.dump() << '\n' << std::flush;
}

}  // namespace cf
