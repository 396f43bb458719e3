#pragma once

#include <benchmark/benchmark.h>

#include "support/FightScene.h"

namespace cf {

// Runs the timed frames of a fight and reports, per frame: live enemies and cores on the ground
// (averages), heap allocations, and the share of a 60 Hz frame's 16.7 ms the frame took.
void TimeFrames(benchmark::State& state, FightScene& fight);

}  // namespace cf
