#include "support/FrameCounters.h"

#include <chrono>

#include "support/Allocations.h"

namespace cf {

namespace {

constexpr double budgetMs = 1000.0 / 60.0;

}  // namespace

void TimeFrames(benchmark::State& state, FightScene& fight) {
    long enemies = 0;
    long cores = 0;
    long frames = 0;
    std::uint64_t allocations = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const std::uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        fight.Step();
        spent += std::chrono::steady_clock::now() - start;
        allocations += Allocations() - before;
        enemies += fight.Enemies();
        cores += fight.Cores();
        ++frames;
    }
    if (frames == 0) return;
    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    state.counters["enemies"] = perFrame(static_cast<double>(enemies));
    state.counters["cores"] = perFrame(static_cast<double>(cores));
    state.counters["allocs"] = perFrame(static_cast<double>(allocations));
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    state.counters["budget"] = perFrame(ms) / budgetMs;
}

}  // namespace cf
