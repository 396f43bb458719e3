#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "flow/Game.h"
#include "support/Allocations.h"
#include "support/FightScene.h"
#include "support/FrameCounters.h"

namespace cf {
namespace {

// Index 11 brings every enemy kind, archers and hives included.
constexpr int locationIndex = 11;
// Long enough for the opening crowd to close in on the creature and for every pool to reach the
// stock that steady play needs before the frames are timed.
constexpr int warmUpFrames = 600;
// The timed and counted frames: ten seconds of steady play.
constexpr int timedFrames = 600;
// Before a loss: long enough for the crowd to close in and the archers to see the body.
constexpr int lossWarmUpFrames = 300;

// The whole game with every weapon amid a crowd held at the given size by forced spawns, beyond
// the location's limit of 151 from 200 on. 5,000 and 10,000 show how the cost grows.
void CrowdFrame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    state.SetComplexityN(crowd);
    FightScene fight(locationIndex, Loadout::Arsenal(), crowd);
    if (!fight.Ready()) {
        state.SkipWithError("the body or the crowd did not come together");
        return;
    }
    for (int frame = 0; frame < warmUpFrames; ++frame)
        fight.Step();
    TimeFrames(state, fight);
    state.SetLabel(std::to_string(crowd) + " enemies, " + fight.loadout().name);
}
BENCHMARK(CrowdFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(timedFrames)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The frame in which the creature dies with the crowd round it: every enemy and every archer's
// sight hears its cells burst and lets go of them. One loss per fight, so each round builds and
// warms up a fight of its own, untimed.
void CrowdLoss(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    std::chrono::steady_clock::duration spent{};
    std::uint64_t allocations = 0;
    size_t watchers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fight = std::make_unique<FightScene>(locationIndex, Loadout::Arsenal(), crowd);
        if (!fight->Ready()) {
            state.SkipWithError("the body or the crowd did not come together");
            return;
        }
        for (int frame = 0; frame < lossWarmUpFrames; ++frame)
            fight->Step();
        watchers += Game::active()->player->cells.front()->onKill.size();
        const std::uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        fight->Lose();
        state.PauseTiming();
        spent += std::chrono::steady_clock::now() - start;
        allocations += Allocations() - before;
        fight.reset();
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ms"] = std::chrono::duration<double, std::milli>(spent).count() / rounds;
    state.counters["allocs"] = static_cast<double>(allocations) / rounds;
    state.counters["watchers"] = static_cast<double>(watchers) / rounds;
    state.SetLabel(std::to_string(crowd) + " enemies, " + Loadout::Arsenal().name);
}
BENCHMARK(CrowdLoss)->Arg(200)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
