#pragma once

namespace cf {

// The scene's clocks. Game time is scaled by timeScale (0 while paused); unscaled time is real
// time, and in headless runs every frame is exactly 1/60 s of it.
class Time {
public:
    float time = 0;                        // scaled seconds since start
    float unscaledTime = 0;                // real seconds since start
    float deltaTime = 0;                   // scaled; fixedDeltaTime inside FixedUpdate
    float unscaledDeltaTime = 0;           // real, uncapped
    float fixedDeltaTime = 0.02f;          // length of one physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch never advances game time further
    float timeScale = 1;
    int frameCount = 0;
    int targetFrameRate = -1;  // asked of the app; headless runs ignore it
    bool inFixedStep = false;

    // Advances the clocks by one frame of real time dt; returns the scaled delta.
    void BeginFrame(float dt);
    // How many physics steps this frame owes; consumes them from the accumulator.
    int TakeFixedSteps();

private:
    double scaledClock = 0;
    double unscaledClock = 0;
    double fixedAccumulator = 0;
};

}  // namespace cf
