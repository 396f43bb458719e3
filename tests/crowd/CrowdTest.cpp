#include <gtest/gtest.h>

#include <cstdlib>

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

// Allocations over the second ten seconds of a fight against a crowd of that size, forced past
// the location's limit of 151 if need be: by then every pool has its stock and every list its
// room.
std::uint64_t SteadyAllocations(int crowd) {
    FightScene fight(crowdedLocation, Loadout::Arsenal(), crowd);
    EXPECT_TRUE(fight.Ready());
    for (int frame = 0; frame < 600; ++frame)
        fight.Step();
    const std::uint64_t before = Allocations();
    for (int frame = 0; frame < 600; ++frame)
        fight.Step();
    return Allocations() - before;
}

// Steady play allocates nothing, from any allocator, Bullet's included.
TEST(Crowd, SteadyTwoHundredEnemyFightAllocatesNothing) {
    EXPECT_EQ(SteadyAllocations(200), 0u);
}

// Each size once found a list or a stock of its own reaching a new peak in steady play: at 50 an
// archer's first sighting, the creature's targets, a full burst of sparks and Bullet's pairs; at
// 500 and 1,000 the tweens of a crowd forced past the limit.
TEST(Crowd, SteadyFightsOfOtherSizesAllocateNothing) {
    for (const int crowd : {50, 500, 1000}) {
        SCOPED_TRACE(crowd);
        EXPECT_EQ(SteadyAllocations(crowd), 0u);
    }
}

// A crowd of 2,000, forced past the limit, also brings the stock it outgrows to the moment it is
// forced, not to the fight.
TEST(CrowdLong, SteadyTwoThousandEnemyFightAllocatesNothing) {
    if (!std::getenv("CELLFORGE_LONG_CROWD")) GTEST_SKIP() << "set CELLFORGE_LONG_CROWD=1";
    EXPECT_EQ(SteadyAllocations(2000), 0u);
}

}  // namespace
}  // namespace cf
