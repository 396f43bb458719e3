#include <gtest/gtest.h>

#include "flow/Game.h"
#include "support/Allocations.h"
#include "support/CrowdOverlap.h"
#include "support/FightScene.h"
#include "world/Location.h"

namespace cf {
namespace {

// Every enemy kind, archers and hives included, as in the crowd benchmark.
constexpr int crowdedLocation = 11;

// Enemies crowd round the creature without passing through each other: over the second ten
// seconds of a 500-enemy fight, the touching cells of different enemies overlap by a tenth of a
// cell's radius on average and by no more than about a third at the 99th percentile.
TEST(Crowd, FiveHundredEnemiesPackWithoutSinkingIntoEachOther) {
    FightScene fight(crowdedLocation, Loadout::Arsenal(), 500);
    ASSERT_TRUE(fight.Ready());
    for (int frame = 0; frame < 600; ++frame)
        fight.Step();
    CrowdOverlapMeter meter;
    double mean = 0;
    double p99 = 0;
    long touching = 0;
    constexpr int samples = 10;
    for (int sample = 0; sample < samples; ++sample) {
        for (int frame = 0; frame < 60; ++frame)
            fight.Step();
        const CrowdOverlap packing = meter.Measure(*Game::active()->location);
        mean += packing.meanOverlap / samples;
        p99 += packing.p99Overlap / samples;
        touching += packing.touchingPairs;
    }
    // Only cells that overlap count as touching, and a crowd that leans on its front rows
    // instead of squeezing them overlaps less: about a hundred pairs all the same.
    EXPECT_GT(touching / samples, 80) << "the crowd closed in";
    EXPECT_LE(mean, 0.1);
    EXPECT_LE(p99, 0.35);
}

// Steady play allocates nothing: once a 200-enemy fight has run for ten seconds, every pool has
// its stock and every list its room, and the next ten seconds take nothing from any allocator,
// Bullet's included.
TEST(Crowd, SteadyTwoHundredEnemyFightAllocatesNothing) {
    FightScene fight(crowdedLocation, Loadout::Arsenal(), 200);
    ASSERT_TRUE(fight.Ready());
    for (int frame = 0; frame < 600; ++frame)
        fight.Step();
    const std::uint64_t before = Allocations();
    for (int frame = 0; frame < 600; ++frame)
        fight.Step();
    EXPECT_EQ(Allocations() - before, 0u);
}

}  // namespace
}  // namespace cf
