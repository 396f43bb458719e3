/*
 * Wait sleeps towards a due time that moves on by exactly one period per call, so one frame's
 * oversleep shortens the next wait instead of adding up.
 */
#include "app/window/FramePacer.h"

#include <SDL.h>

namespace cf {

FramePacer::FramePacer(int framesPerSecond)
    : period(1.0 / framesPerSecond), frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {
    Reset();
}

double FramePacer::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

float FramePacer::BeginFrame() {
    const double now = Now();
    const double elapsed = now - lastBegin;
    lastBegin = now;
    return static_cast<float>(elapsed);
}

void FramePacer::Wait() {
    nextDue += period;
    const double now = Now();
    // At 60 frames a second, 10 ms late keeps the schedule; over 16.7 ms restarts it.
    if (now > nextDue + period) {
        nextDue = now;
        return;
    }
    const double remaining = nextDue - now;
    if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

void FramePacer::Reset() {
    lastBegin = Now() - period;
    nextDue = Now();
}

}  // namespace cf
