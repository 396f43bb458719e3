#include <functional>
#include <vector>

#include "ArsenalFixture.h"
#include "content/WeaponTemplates.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "organs/Arrow.h"
#include "organs/Bow.h"
#include "organs/EnemyBow.h"

namespace cf {
namespace {

class BowTest : public ArsenalFixture {
protected:
    Bow& Attach(const std::function<void(Bow&)>& setup = {}) {
        return ArsenalFixture::Attach<Bow>(WeaponTemplates::Bow(), setup);
    }
};

class BowCycle : public BowTest, public ::testing::WithParamInterface<float> {};

TEST_P(BowCycle, WithATargetAReloadingRunShootsOncePerCooldown) {
    const float cooldown = GetParam();
    Target({0, 0, 5});
    Attach([cooldown](Bow& bow) { bow.cooldown = cooldown; });
    // The first run, started when the bow was enabled and before Use gave it a creature, reloads
    // (2Q) and finds nothing (Q); every later run aims (Q) and shoots, then recovers (Q) and
    // reloads (2Q) in the next.
    const std::vector<float> shots = Launches<Arrow>(3.3f * cooldown);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i], cooldown * static_cast<float>(i + 1),
                    Slack(2 * static_cast<int>(i) + 2))
            << i;
}

INSTANTIATE_TEST_SUITE_P(Cooldowns, BowCycle, ::testing::Values(1.0f, 2.0f, 0.5f));

TEST_F(BowTest, WithoutATargetItKeepsItsArrowAndWaitsAQuarterAtATime) {
    Bow& bow = Attach();
    Seconds(2);
    ASSERT_NE(bow.arrow, nullptr);
    EXPECT_EQ(bow.arrow->transform().parent(), &bow.model->transform());
    EXPECT_EQ(InFlight<Arrow>(), 0);
    // A target that appears is aimed at by the next run: a wait of up to Q, then the aim.
    const float appeared = scene.time.time;
    Target({1, 0, 6});
    const std::vector<float> shots = Launches<Arrow>(0.6f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_LE(shots[0] - appeared, 0.5f + Slack(1));
    EXPECT_GE(shots[0] - appeared, 0.25f);
}

TEST_F(BowTest, ATargetLostDuringTheAimKeepsTheArrowForAShotWithoutReload) {
    Cell& target = Target({0, 0, 5});
    Bow& bow = Attach();
    // The second run aims from 0.75 s to 1 s; the target leaves in the middle of it.
    Seconds(0.85f);
    Forget(target);
    Arrow* nocked = bow.arrow;
    EXPECT_TRUE(Launches<Arrow>(0.3f).empty());
    EXPECT_EQ(bow.arrow, nocked);
    // Back in the list: the next run, from 1.25 s, aims at once with the arrow it kept.
    creature.targets.Add(&target);
    const std::vector<float> shots = Launches<Arrow>(0.6f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0], 1.5f, Slack(3));
}

struct VolleyCase {
    int multiShot;
    float dt;
};

class BowVolley : public BowTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(BowVolley, AVolleyLoosesMultiShotPlusOneArrowsDtApart) {
    const VolleyCase c = GetParam();
    Target({0, 0, 5});
    Attach([c](Bow& b) {
        b.multiShot = c.multiShot;
        b.dt = c.dt;
    });
    // The first volley leaves at 1 s; the second not before 2 s.
    const std::vector<float> shots = Launches<Arrow>(1.9f);
    ASSERT_EQ(shots.size(), static_cast<size_t>(c.multiShot + 1));
    EXPECT_NEAR(shots[0], 1, Slack(2));
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], c.dt, 1.5f / 60) << i;
    // Every arrow comes back; only the one nocked for the next shot stays out.
    creature.targets.Clear();
    Seconds(2);
    EXPECT_EQ(Copies<Arrow>() - Pooled<Arrow>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Volleys, BowVolley,
                         ::testing::Values(VolleyCase{0, 0.2f}, VolleyCase{2, 0.2f},
                                           VolleyCase{4, 0.1f}));

class BowThrough : public BowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BowThrough, AnArrowPassesThroughThroughShotCellsAndStopsAtTheNext) {
    const int through = GetParam();
    std::vector<Cell*> row;
    for (const float z : {4.0f, 5.5f, 7.0f, 8.5f})
        row.push_back(&StillCell({0, 0, z}));
    creature.targets.Add(row.front());
    Attach([through](Bow& bow) { bow.throughShot = through; });
    Seconds(1.9f);
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(row[i]->health, static_cast<int>(i) <= through ? 99 : 100) << i;
    // Each hurt cell bursts once; the stop bursts again where it happens.
    EXPECT_EQ(Bursts("arrowHit"), through + 2);
}

INSTANTIATE_TEST_SUITE_P(Passes, BowThrough, ::testing::Values(0, 1, 2));

TEST_F(BowTest, ACellOfTheArrowsOwnTeamIsPassedWithoutHarmOrCost) {
    // On a layer the arrow's volume meets, so only the team rule keeps it whole.
    Cell& friendly = StillCell({0, 0, 3}, Team::Player, Layers::EnemyCell);
    Cell& first = Target({0, 0, 5});
    Cell& second = StillCell({0, 0, 6.5f});
    Attach();
    Seconds(1.9f);
    EXPECT_EQ(friendly.health, 100);
    EXPECT_EQ(first.health, 99);
    // No pass was spent on the friend: the arrow stops at the first enemy.
    EXPECT_EQ(second.health, 100);
}

TEST_F(BowTest, ATargetStraightAboveGivesAFlightOfNoLengthThatEndsAtOnce) {
    Bow& bow = Attach();
    Seconds(0.6f);
    Arrow* arrow = bow.GetArrow();
    ASSERT_NE(arrow, nullptr);
    const glm::vec3 start = arrow->transform().position();
    Cell& above = StillCell(start + glm::vec3(0, 3, 0));
    arrow->Shoot(above);
    Frames(2);
    EXPECT_EQ(arrow->transform().position(), start);
    EXPECT_FALSE(arrow->coll->enabled());
    EXPECT_EQ(Bursts("arrowHit"), 1);
    // It shrinks over its trail's time and goes back to the pool.
    Seconds(arrow->trail->time + 0.05f);
    EXPECT_TRUE(arrow->inPool());
    EXPECT_EQ(arrow->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(above.health, 100);
}

TEST_F(BowTest, AnArrowFliesLevelForItsRangeUnderTheLevelAndReturnsToThePool) {
    Cell& target = StillCell({3, 4, 8});
    Bow& bow = Attach();
    Seconds(0.6f);
    Arrow* arrow = bow.GetArrow();
    const glm::vec3 start = arrow->transform().position();
    const glm::vec3 level = glm::normalize(glm::vec3(3 - start.x, 0, 8 - start.z));
    arrow->Shoot(target);
    EXPECT_EQ(arrow->transform().parent(), &this->level->transform());
    Seconds(20.0f / 15 + 0.05f);
    const glm::vec3 end = arrow->transform().position();
    EXPECT_NEAR(end.y, start.y, 1e-4f);
    EXPECT_NEAR(glm::length(end - start), 20, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(end - start), level), 1, 1e-5f);
    Seconds(arrow->trail->time + 0.05f);
    EXPECT_TRUE(arrow->inPool());
}

class EnemyBowTest : public ArsenalFixture {
protected:
    // An archer's bow at the creature's front; its creature comes with it, not from Use.
    EnemyBow& Arm() {
        owner.SetActive(false);
        EnemyBow& bow = WeaponTemplates::ArmArcher(scene, creature.transform(), creature, {});
        bow.cooldown = 1;
        owner.SetActive(true);
        return bow;
    }
    // A cell of the player's side, which the archers' arrows hurt.
    Cell& PlayerTarget(glm::vec3 position) {
        Cell& cell = StillCell(position, Team::Player);
        creature.targets.Add(&cell);
        return cell;
    }
};

TEST_F(EnemyBowTest, ItReloadsOnlyInARunWithATargetAndShootsOneArrowEachCooldown) {
    EnemyBow& bow = Arm();
    bow.multiShot = 3;
    Seconds(1);
    // Runs without a target take no arrow.
    EXPECT_EQ(bow.arrow, nullptr);
    EXPECT_EQ(bow.model->transform().localScale(), glm::vec3(1));
    Cell& target = PlayerTarget({0, 0, 6});
    const float appeared = scene.time.time;
    // The next run regrows the bow with its arrow (2Q), punches (Q) and shoots, then recovers
    // (Q); one arrow a shot, whatever multiShot says.
    const std::vector<float> shots = Launches<Arrow>(2.3f);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GE(shots[0] - appeared, 0.75f);
    EXPECT_LE(shots[0] - appeared, 1.0f + Slack(1));
    EXPECT_NEAR(shots[1] - shots[0], 1, Slack(2));
    Seconds(1);
    EXPECT_LT(target.health, 100);
}

TEST_F(EnemyBowTest, AnArcherWhoseTargetLeftKeepsItsArrowAndSkipsTheRegrowth) {
    EnemyBow& bow = Arm();
    Cell& target = PlayerTarget({0, 0, 6});
    // The first run grows the bow (0 to 0.5 s) and punches until the shot at 0.75 s.
    Seconds(0.6f);
    Forget(target);
    EXPECT_TRUE(Launches<Arrow>(0.6f).empty());
    ASSERT_NE(bow.arrow, nullptr);
    creature.targets.Add(&target);
    float smallest = 1;
    std::vector<float> shots;
    for (int frame = 0; frame < 45 && shots.empty(); ++frame) {
        shots = Launches<Arrow>(1.0f / 60);
        smallest = std::min(smallest, bow.model->transform().localScale().x);
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_GT(smallest, 0.9f);
}

TEST_F(EnemyBowTest, ItsArrowsHurtThePlayersCellsAndPassItsOwnSide) {
    Arm();
    Cell& ally = StillCell({0, 0, 3}, Team::Enemy, Layers::PlayerCell);
    Cell& target = PlayerTarget({0, 0, 6});
    // The shot at 0.75 s flies the 6 units at the archers' arrow speed.
    Seconds(2.0f);
    EXPECT_EQ(ally.health, 100);
    EXPECT_EQ(target.health, 99);
}

}  // namespace
}  // namespace cf
