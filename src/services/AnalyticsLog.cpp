#include "services/AnalyticsLog.h"

#include <filesystem>
#include <system_error>

#include "engine/core/JsonText.h"

namespace cf {

AnalyticsLog::AnalyticsLog(const std::string& path) : path(path), out(path, std::ios::app) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    written = error ? 0 : size;
}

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
    const std::string text = JsonText::Of(line) + '\n';
    out << text << std::flush;
    written += text.size();
    if (written >= rotateAt) Rotate();
}

void AnalyticsLog::Rotate() {
    out.close();
    std::error_code error;
    std::filesystem::rename(path, path + ".1", error);
    // A log that cannot move keeps growing rather than losing what it holds.
    out.open(path, std::ios::app);
    written = error ? written : 0;
}

}  // namespace cf
