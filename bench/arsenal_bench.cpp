#include <benchmark/benchmark.h>

#include <string>

#include "support/FightScene.h"
#include "support/FrameCounters.h"

namespace cf {
namespace {

// Every weapon and two of each improvement at the location's own enemy limit.
void ArsenalFrame(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)), Loadout::Arsenal());
    if (!fight.Ready()) {
        state.SkipWithError("the body or the level did not come together");
        return;
    }
    TimeFrames(state, fight);
    state.SetLabel("location index " + std::to_string(state.range(0)) + ", " +
                   fight.loadout().name);
}
// Index 11 allows the full 151 live enemies from the timer.
BENCHMARK(ArsenalFrame)->Arg(11)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
