#pragma once

#include <memory>

#include "engine/core/SceneSystem.h"
#include "engine/feedback/HapticsDevice.h"

namespace cf {

// The scene's haptic pulses: counts each in the FeedbackLog and gives it to the device the app
// set. Without a device (headless) pulses are counted only and haptics report as supported, so
// the game's pulse rules run and can be tested; with one, the device answers.
class Haptics : public SceneSystem {
public:
    explicit Haptics(Scene& scene) : SceneSystem(scene) {}

    void SetDevice(std::unique_ptr<HapticsDevice> value) { device = std::move(value); }
    bool supported() const { return !device || device->supported(); }
    void Light() { Pulse(HapticImpact::Light); }
    void Medium() { Pulse(HapticImpact::Medium); }
    void Pulse(HapticImpact impact);

private:
    std::unique_ptr<HapticsDevice> device;
};

}  // namespace cf
