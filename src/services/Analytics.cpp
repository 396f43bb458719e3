#include "services/Analytics.h"

#include <climits>
#include <cstdio>

#include "flow/Data.h"
#include "services/AnalyticsRecorder.h"
#include "services/NoSocialClient.h"

namespace cf {

namespace {

// Every ad event names this network; the placement tells the ads apart.
const std::string network = "Ad";

std::unique_ptr<AnalyticsSink>& installed() {
    static std::unique_ptr<AnalyticsSink> sink = std::make_unique<AnalyticsRecorder>();
    return sink;
}

std::unique_ptr<SocialClient>& installedSocial() {
    static std::unique_ptr<SocialClient> client = std::make_unique<NoSocialClient>();
    return client;
}

std::string Filled(const char* prefix, int value) {
    return prefix + std::to_string(value);
}

void AdEvents(const std::string& place, bool shown, AdType type, const char* kind) {
    if (shown) {
        Analytics::Event("Ad", place, 0);
        Analytics::Event("Ad", kind, 0);
    } else {
        Analytics::Event("Ad", place + "Request", 0);
        Analytics::Event("Ad", std::string(kind) + "Request", 0);
    }
    Analytics::sink().Ad(shown ? AdAction::Show : AdAction::Request, type, network, place);
}

}  // namespace

void Analytics::Awake() {
    sink().Initialize();
    SocialClient& client = social();
    if (client.isInitialized())
        client.ActivateApp();
    else
        // Looked up again when it completes: the client may have been replaced by then.
        client.Initialize([] { social().ActivateApp(); });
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

SocialClient& Analytics::UseSocial(std::unique_ptr<SocialClient> client) {
    installedSocial() = std::move(client);
    return *installedSocial();
}

SocialClient& Analytics::social() {
    return *installedSocial();
}

void Analytics::Reset() {
    Use(std::make_unique<AnalyticsRecorder>());
    UseSocial(std::make_unique<NoSocialClient>());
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

void Analytics::Rewarded(const std::string& place, bool shown) {
    AdEvents(place, shown, AdType::RewardedVideo, "Rewarded");
}

void Analytics::Interstitial(const std::string& place, bool shown) {
    AdEvents(place, shown, AdType::Interstitial, "Interstitial");
}

void Analytics::UpdateTime() {
    // Saturating: a damaged save near the integer limit must not wrap round to negative.
    const int time = Data::time();
    Data::SetTime(time > INT_MAX - deltaTime ? INT_MAX : time + deltaTime);
}

}  // namespace cf
