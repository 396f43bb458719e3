#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace cf {

class AnalyticsSink;
class SocialClient;

// Turns the game's progress into design and advertisement events and keeps the saved play-time
// counter. The operations are static: callers report without holding the component. Events go
// to the installed sink; until one is installed, to an in-memory recorder, so tests and headless
// runs need no set-up. At start-up it also tells the social network's client that the app was
// activated.
class Analytics : public Component {
public:
    // Seconds between play-time counts, and the seconds each count adds.
    static constexpr int deltaTime = 10;

    void Awake() override;

    // Every later event goes to sink, which Analytics owns from here on.
    static AnalyticsSink& Use(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink& sink();
    // Every later start-up reports to client, which Analytics owns from here on.
    static SocialClient& UseSocial(std::unique_ptr<SocialClient> client);
    static SocialClient& social();
    // A fresh in-memory recorder and no social network, as at program start.
    static void Reset();

    // The identifier is message:param:BossNNN, the level tag being the saved location index.
    static void Event(const std::string& message, const std::string& param, float value);
    static std::string LevelTag();

    static void Size(int size);
    static void Play(int size, int money);
    static void LevelUp(int level);
    static void Fail(int level);
    // shown false: the ad was requested for place; true: it has been shown.
    static void Rewarded(const std::string& place, bool shown);
    static void Interstitial(const std::string& place, bool shown);

private:
    void UpdateTime();
};

}  // namespace cf
