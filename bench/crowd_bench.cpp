#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
