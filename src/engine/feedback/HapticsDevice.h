#pragma once

#include "engine/feedback/FeedbackLog.h"

namespace cf {

// The phone's (or pad's) vibration motor in a played game. Called on the main loop, from inside a
// frame; Pulse must not block.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual bool supported() const = 0;
    virtual void Pulse(HapticImpact impact) = 0;
};

}  // namespace cf
