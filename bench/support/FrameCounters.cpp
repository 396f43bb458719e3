/*
 * Steps a fight once per benchmark iteration and turns running totals into means. Time and
 * allocations are taken around the step alone, so the counting and packing measurement after it
 * stay out of both. Packing is sampled on some frames only and has its own divisor.
 */
#include "support/FrameCounters.h"

#include <chrono>

#include "flow/Game.h"
#include "support/Allocations.h"
#include "support/CrowdOverlap.h"
#include "world/Location.h"

namespace cf {

namespace {

constexpr double budgetMs = 1000.0 / 60.0;
// How often the crowd's packing is measured, outside the timed and counted part of a frame.
constexpr long overlapEvery = 30;

}  // namespace

void TimeFrames(benchmark::State& state, FightScene& fight) {
    long enemies = 0;
    long cores = 0;
    long frames = 0;
    std::uint64_t allocations = 0;
    std::chrono::steady_clock::duration spent{};
    CrowdOverlapMeter meter;
    long samples = 0;
    double touching = 0;
    double overlap = 0;
    for (auto _ : state) {
        const std::uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        fight.Step();
        spent += std::chrono::steady_clock::now() - start;
        allocations += Allocations() - before;
        enemies += fight.Enemies();
        cores += fight.Cores();
        // The first frame is sampled, then every thirtieth: 61 frames give 3 samples. Even a
        // single frame gives one, so the division by samples below never meets zero.
        if (frames++ % overlapEvery == 0) {
            const CrowdOverlap packing = meter.Measure(*Game::active()->location);
            touching += static_cast<double>(packing.touchingPairs);
            overlap += packing.meanOverlap;
            ++samples;
        }
    }
    // With no frames run, the means would divide by zero, so no counters are set.
    if (frames == 0) return;
    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    state.counters["enemies"] = perFrame(static_cast<double>(enemies));
    state.counters["cores"] = perFrame(static_cast<double>(cores));
    state.counters["allocs"] = perFrame(static_cast<double>(allocations));
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    state.counters["ms"] = perFrame(ms);
    // A mean step of 8.33 ms gives about 0.5; above 1 it overruns the frame.
    state.counters["budget"] = perFrame(ms) / budgetMs;
    state.counters["touching"] = touching / static_cast<double>(samples);
    state.counters["overlap"] = overlap / static_cast<double>(samples);
}

}  // namespace cf
