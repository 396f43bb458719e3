#pragma once

#include <benchmark/benchmark.h>

#include "support/FightScene.h"

namespace cf {

// Runs the timed frames of a fight and reports, per frame: live enemies and cores on the ground
// (averages), heap allocations, the milliseconds and the share of a 60 Hz frame's 16.7 ms the
// frame took; and, sampled, the crowd's touching pairs of enemy cells and their mean overlap as a
// fraction of a cell's radius.
void TimeFrames(benchmark::State& state, FightScene& fight);

}  // namespace cf
