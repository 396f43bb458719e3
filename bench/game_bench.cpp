#include <benchmark/benchmark.h>

#include <string>

#include "support/FightScene.h"
#include "support/FrameCounters.h"

namespace cf {
namespace {

// Three swords at the location's own enemy limit.
void GameFrame(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)), Loadout::Swords());
    if (!fight.Ready()) {
        state.SkipWithError("the level did not reach its enemy limit");
        return;
    }
    TimeFrames(state, fight);
    state.SetLabel("location index " + std::to_string(state.range(0)) + ", " +
                   fight.loadout().name);
}
// Index 10 allows 141 live enemies from the timer, index 11 the full 151.
BENCHMARK(GameFrame)->Arg(10)->Arg(11)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
