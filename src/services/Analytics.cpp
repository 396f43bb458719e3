#include "services/Analytics.h"

#include <cstdio>

#include "flow/Data.h"
#include "services/AnalyticsRecorder.h"

namespace cf {

namespace {

std::unique_ptr<AnalyticsSink>& installed() {
    static std::unique_ptr<AnalyticsSink> sink = std::make_unique<AnalyticsRecorder>();
    return sink;
}

std::string Filled(const char* prefix, int value) {
    return prefix + std::to_string(value);
}

}  // namespace

void Analytics::Awake() {
    // The counter's first run is due at once but fires only with the frame's timers, so the
    // start event below still carries the time from before it (0 for a new player).
    InvokeRepeating(&Analytics::UpdateTime, 0, static_cast<float>(deltaTime));
    Event("Player", "Start", static_cast<float>(Data::time()));
}

AnalyticsSink& Analytics::Use(std::unique_ptr<AnalyticsSink> sink) {
    installed() = std::move(sink);
    return *installed();
}

AnalyticsSink& Analytics::sink() {
    return *installed();
}

void Analytics::Reset() {
    Use(std::make_unique<AnalyticsRecorder>());
}

std::string Analytics::LevelTag() {
    // At least three digits, never cut: 12 gives Boss012, 1234 gives Boss1234.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", Data::location());
    return std::string("Boss") + digits;
}

void Analytics::Event(const std::string& message, const std::string& param, float value) {
    sink().Design(message + ":" + param + ":" + LevelTag(), value);
}

void Analytics::Size(int size) {
    Event("Player", "SizeUp", static_cast<float>(size));
    Event("Player", Filled("Size", size), static_cast<float>(Data::time()));
}

void Analytics::Play(int size, int money) {
    Event("Player", "StartSize", static_cast<float>(size));
    Event("Player", "StartTime", static_cast<float>(Data::time()));
    Event("Player", "StartMoney", static_cast<float>(money));
}

void Analytics::LevelUp(int level) {
    Event("Player", "LevelUp", static_cast<float>(level));
    Event("Player", Filled("Level", level), static_cast<float>(Data::time()));
}

void Analytics::Fail(int level) {
    Event("Player", "Fail", static_cast<float>(level));
    Event("Player", Filled("Fail", level), static_cast<float>(Data::time()));
}

void Analytics::UpdateTime() {
    Data::SetTime(Data::time() + deltaTime);
}

}  // namespace cf
