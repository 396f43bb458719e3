#include "engine/core/Time.h"

#include <algorithm>

namespace cf {

void Time::BeginFrame(float dt) {
    dt = std::max(dt, 0.0f);
    unscaledDeltaTime = dt;
    deltaTime = std::min(dt, maximumDeltaTime) * std::max(timeScale, 0.0f);
    unscaledClock += dt;
    scaledClock += deltaTime;
    unscaledTime = static_cast<float>(unscaledClock);
    time = static_cast<float>(scaledClock);
    fixedAccumulator += deltaTime;
    ++frameCount;
}

int Time::TakeFixedSteps() {
    // A tiny tolerance keeps 1/60 s frames from drifting a step late through float rounding.
    constexpr double tolerance = 1e-7;
    int steps = 0;
    while (fixedAccumulator + tolerance >= fixedDeltaTime) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
    }
    return steps;
}

}  // namespace cf
