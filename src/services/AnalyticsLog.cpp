#include "services/AnalyticsLog.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/JsonText.h"

namespace cf {

namespace {

// A run that died mid-write (a crash, a full disk) leaves a last line without its end.
bool EndsMidLine(const std::string& path, uintmax_t size) {
    if (size == 0) return false;
    std::ifstream in(path, std::ios::binary);
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

}  // namespace

AnalyticsLog::AnalyticsLog(const std::string& path) : path(path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    written = error ? 0 : size;
    const bool damaged = !error && EndsMidLine(path, size);
    out.open(path, std::ios::app | std::ios::binary);
    // This run's first event starts a line of its own rather than finishing the broken one.
    if (damaged && out << '\n' << std::flush) ++written;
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
    if (!error)
        written = 0;
    else if (!KeepNewestHalf())
        return;  // closed for the rest of the run: a log that can neither move nor shrink stops
    out.open(path, std::ios::app | std::ios::binary);
}

// Where the old file cannot be moved aside (a folder the game may not write to, something else
// in the way), the log drops its older half in place, from a line's start.
bool AnalyticsLog::KeepNewestHalf() {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const size_t cut = text.find('\n', text.size() / 2);
    const size_t from = cut == std::string::npos ? text.size() : cut + 1;
    std::ofstream kept(path, std::ios::trunc | std::ios::binary);
    kept.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    if (!kept.flush()) return false;
    written = text.size() - from;
    return true;
}

}  // namespace cf
