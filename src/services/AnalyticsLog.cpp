#include "services/AnalyticsLog.h"

#include "engine/core/JsonText.h"

namespace cf {

AnalyticsLog::AnalyticsLog(const std::string& path) : out(path, std::ios::app) {}

void AnalyticsLog::Design(const std::string& id, float value) {
    nlohmann::ordered_json line;
    line["id"] = id;
    line["value"] = value;
    Write(line);
}

void AnalyticsLog::Ad(AdAction action, AdType type, const std::string& network,
                      const std::string& placement) {
    nlohmann::ordered_json line;
    line["ad"] = NameOf(action);
    line["type"] = NameOf(type);
    line["network"] = network;
    line["placement"] = placement;
    Write(line);
}

void AnalyticsLog::Write(const nlohmann::ordered_json& line) {
    if (!out.is_open()) return;
    out << JsonText::Of(line) << '\n' << std::flush;
}

}  // namespace cf
