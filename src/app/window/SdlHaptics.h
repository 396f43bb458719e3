#pragma once

#include <SDL.h>

#include "engine/feedback/HapticsDevice.h"

namespace cf {

// Rumble through SDL's haptic devices (a phone's vibrator, a pad's motors): light and medium
// pulses where the first device offers rumble, "unsupported" otherwise. Needs SDL initialised
// for its whole life.
class SdlHaptics : public HapticsDevice {
public:
    SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    ~SdlHaptics() override;

    bool supported() const override { return rumble; }
    void Pulse(HapticImpact impact) override;

private:
    SDL_Haptic* haptic = nullptr;
    bool subsystem = false;
    bool rumble = false;
};

}  // namespace cf
