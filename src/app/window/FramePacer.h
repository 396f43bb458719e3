#pragma once

#include <cstdint>

namespace cf {

// Keeps the window loop at a steady frame rate and measures each frame's real duration.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);

    // Real seconds since the previous frame began; call once at the start of each frame.
    float BeginFrame();
    // Sleeps until the next frame is due. A frame that ran late starts the schedule afresh
    // instead of rushing the following frames to catch up.
    void Wait();
    // Forgets the time spent away (paused, minimised) so the next frame is a normal one.
    void Reset();

private:
    double Now() const;

    double period;
    double frequency;
    double nextDue = 0;
    double lastBegin = 0;
};

}  // namespace cf
