#pragma once

#include <map>
#include <string>

#include "engine/core/SceneSystem.h"

namespace cf {

enum class HapticImpact { Light, Medium };

// What the game's feedback did, counted: sounds played by the name of their source, haptic
// pulses by kind, particle bursts by the name of their system, camera kicks. Counted the same with
// or without real devices behind, so a headless run reports what a played one would have felt and
// heard.
class FeedbackLog : public SceneSystem {
public:
    explicit FeedbackLog(Scene& scene) : SceneSystem(scene) {}

    void CountSound(const std::string& name) { ++soundCounts[name]; }
    void CountPulse(HapticImpact impact);
    void CountBurst(const std::string& name) { ++burstCounts[name]; }
    void CountKick() { ++cameraKicks; }

    // Sorted by name, so dumps compare byte for byte.
    const std::map<std::string, int>& sounds() const { return soundCounts; }
    const std::map<std::string, int>& bursts() const { return burstCounts; }
    int lightPulses() const { return light; }
    int mediumPulses() const { return medium; }
    int kicks() const { return cameraKicks; }

private:
    std::map<std::string, int> soundCounts;
    std::map<std::string, int> burstCounts;
    int light = 0;
    int medium = 0;
    int cameraKicks = 0;
};

}  // namespace cf
