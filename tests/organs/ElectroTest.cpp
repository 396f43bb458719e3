#include <vector>

#include "ArsenalFixture.h"
#include "content/WeaponTemplates.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "organs/Electro.h"
#include "organs/Lightning.h"

namespace cf {
namespace {

class ElectroTest : public ArsenalFixture {
protected:
    Electro& Attach(int maxBounces = 0, float cooldown = 1) {
        return ArsenalFixture::Attach<Electro>(WeaponTemplates::Electro(), [=](Electro& electro) {
            electro.maxBounces = maxBounces;
            electro.cooldown = cooldown;
        });
    }
    // The bolt waiting at the electro, if it has one.
    static Lightning* Ready(const Electro& electro) {
        return electro.parentPos->gameObject().GetComponentInChildren<Lightning>();
    }
    // Counts the ends of the bolt's jumps, with the game time of each.
    std::vector<float>& Jumps(Lightning& bolt) {
        bolt.onHide.add([this](Lightning*) { jumps.push_back(scene.time.time); });
        return jumps;
    }

    std::vector<float> jumps;
};

class ElectroCycle : public ElectroTest, public ::testing::WithParamInterface<float> {};

TEST_P(ElectroCycle, WithATargetAChargingRunShootsOncePerCooldown) {
    const float cooldown = GetParam();
    Target({0, 0, 5});
    Electro& electro = Attach(0, cooldown);
    // As the bow: the first run charges and finds no creature yet; each later run aims and
    // shoots, and the next one charges again.
    const std::vector<float> shots = Launches<Lightning>(3.3f * cooldown);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i], cooldown * static_cast<float>(i + 1),
                    Slack(2 * static_cast<int>(i) + 2))
            << i;
    // Every bolt fades and goes back; the one charged for the next shot waits at the electro.
    creature.targets.Clear();
    Seconds(2 * cooldown);
    EXPECT_EQ(Copies<Lightning>() - Pooled<Lightning>(), 1);
    EXPECT_NE(Ready(electro), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cooldowns, ElectroCycle, ::testing::Values(1.0f, 2.0f));

struct ChainCase {
    const char* name;
    int maxBounces;
    std::vector<float> cells;  // along +z, in targets order
    int jumps;
};

class ElectroChain : public ElectroTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ElectroChain, EachBounceTakesTheFirstCellAheadOfTheBoltInTheElectrosCone) {
    const ChainCase c = GetParam();
    for (const float z : c.cells)
        Target({0, 0, z});
    Electro& electro = Attach(c.maxBounces);
    Frames(1);
    Lightning* bolt = Ready(electro);
    ASSERT_NE(bolt, nullptr);
    std::vector<float>& ends = Jumps(*bolt);
    // Out at 1 s; back within a second from then on any chain here.
    Seconds(1.1f);
    while (!bolt->inPool() && scene.time.time < 3)
        Frames(1);
    ASSERT_EQ(static_cast<int>(ends.size()), c.jumps);
    // Jumps of Q each, one straight after the other; the last one fades before it calls back.
    for (size_t i = 1; i + 1 < ends.size(); ++i)
        EXPECT_NEAR(ends[i] - ends[i - 1], 0.25f, 1.5f / 60) << i;
    EXPECT_TRUE(bolt->inPool());
    EXPECT_FALSE(bolt->coll->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Bounces, ElectroChain,
    ::testing::Values(ChainCase{"none", 0, {3, 6, 9}, 1}, ChainCase{"one", 1, {3, 6, 9}, 2},
                      ChainCase{"two", 2, {3, 6, 9}, 3},
                      // Bounces left, but no cell ahead of the bolt: the chain ends at once.
                      ChainCase{"twoOfTwo", 2, {3, 6}, 2},
                      // The second cell lies behind the bolt as the electro faces.
                      ChainCase{"behind", 2, {6, 3}, 1},
                      ChainCase{"behindThenAhead", 2, {6, 3, 9}, 2}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(ElectroTest, AChainThatFindsNoNextCellGoesBackAtOnceWithoutFading) {
    Target({0, 0, 6});
    Electro& electro = Attach(3);
    Frames(1);
    Lightning& bolt = *Ready(electro);
    std::vector<float>& ends = Jumps(bolt);
    while (ends.empty() && scene.time.time < 2)
        Frames(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(bolt.inPool());
    EXPECT_EQ(bolt.transform().localScale(), glm::vec3(1));
}

TEST_F(ElectroTest, EveryCellTheBoltTouchesIsHurtAndSparks) {
    Cell& target = Target({0, 0, 5});
    Attach();
    Seconds(1.2f);
    EXPECT_EQ(target.health, 99);
    EXPECT_GE(Bursts("electroHit"), 1);
}

TEST_F(ElectroTest, ATargetLostBeforeTheShotLeavesTheBoltReadyAndTheNextRunDoesNotCharge) {
    Cell& target = Target({0, 0, 5});
    Electro& electro = Attach();
    Seconds(0.85f);
    Forget(target);
    Lightning* bolt = Ready(electro);
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(Launches<Lightning>(0.3f).empty());
    EXPECT_EQ(Ready(electro), bolt);
    creature.targets.Add(&target);
    const std::vector<float> shots = Launches<Lightning>(0.6f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0], 1.5f, Slack(3));
}

TEST_F(ElectroTest, OneChainIsOneStraightLegOfTheWholeJump) {
    Cell& target = Target({0, 0, 6});
    Electro& electro = Attach();
    Frames(1);
    Lightning& bolt = *Ready(electro);
    bolt.chains = 1;
    while (InFlight<Lightning>() == 0)
        Frames(1);
    const glm::vec3 start = bolt.transform().position();
    // Halfway through the jump it is halfway along the straight way.
    Frames(7);
    const glm::vec3 end = target.transform().position();
    const glm::vec3 at = bolt.transform().position();
    const glm::vec3 way = end - start;
    const glm::vec3 off = at - start - way * (glm::dot(at - start, way) / glm::dot(way, way));
    EXPECT_LT(glm::length(off), 1e-3f);
}

}  // namespace
}  // namespace cf
