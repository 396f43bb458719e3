#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"

namespace cf {
namespace {

using testing::PhysicsWorld;
using Strings = std::vector<std::string>;

// Moves its object along +x every frame, the way a tween flies a shot.
class Flyer : public Component {
public:
    float speed = 0;
    void Update() override { transform().Translate({speed * time().deltaTime, 0, 0}); }
};

TEST(Trigger, EnterAndExitFollowTheStartOfStepPositions) {
    PhysicsWorld w;
    w.Record(w.Ball("blade", {0, 0, 0}, 0.5f, Layers::PlayerWeapon, true).gameObject());
    Rigidbody& enemy = w.Body("enemy", {-3.05f, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Record(enemy.gameObject());
    enemy.SetVelocity({5, 0, 0});  // 0.1 per step; centres closer than 1.0 overlap

    w.Steps(60);
    // Step k sees the position after k - 1 steps: -0.95 first overlaps at step 22, 0.95 is the
    // last overlapping start at step 41, and step 42 finds 1.05. The trigger hears it first,
    // then the cell's object, then the body's object.
    EXPECT_EQ(w.log, (Strings{"22 blade enter enemy.0", "22 enemy enter blade",
                              "42 blade exit enemy.0", "42 enemy exit blade"}));
    EXPECT_NEAR(enemy.transform().position().x, -3.05f + 6.0f, 1e-4f)
        << "the transform follows the body";
}

TEST(Trigger, LeavingOneCellAndEnteringAnotherInOneStepReportsTheExitFirst) {
    PhysicsWorld w;
    SphereCollider& shot = w.Ball("shot", {0, 0, 0}, 0.3f, Layers::PlayerWeapon, true);
    w.Record(shot.gameObject());
    w.Body("a", {0, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Body("b", {6, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Steps(2);
    shot.transform().SetPosition({6, 0, 0});  // a jump too long to be a flight: not swept
    w.Steps(2);
    EXPECT_EQ(w.log, (Strings{"1 shot enter a.0", "3 shot exit a.0", "3 shot enter b.0"}));
}

// A blade in the step, and a core, which is switched on straight into the world of still
// triggers.
TEST(Trigger, SwitchedOnOverAnOverlappedCellEntersOnceAndSwitchedOffForgetsSilently) {
    for (auto [trigger, cell] : {std::pair(Layers::PlayerWeapon, Layers::EnemyCell),
                                 std::pair(Layers::Core, Layers::PlayerCell)}) {
        SCOPED_TRACE(trigger);
        PhysicsWorld w;
        SphereCollider& blade = w.Ball("blade", {0, 0, 0}, 0.5f, trigger, true);
        w.Record(blade.gameObject());
        w.Body("enemy", {0.3f, 0, 0}, cell, {{0, 0, 0}});
        blade.SetEnabled(false);
        w.Steps(3);
        EXPECT_TRUE(w.log.empty());

        blade.SetEnabled(true);
        w.Steps(5);
        EXPECT_EQ(w.log, (Strings{"4 blade enter enemy.0"}));

        blade.SetEnabled(false);
        w.Steps(5);
        EXPECT_EQ(w.log.size(), 1u) << "no exit for a trigger switched off";

        blade.SetEnabled(true);
        w.Steps(1);
        blade.SetEnabled(false);
        blade.SetEnabled(true);  // off and on between two steps still counts as switched on
        w.Steps(1);
        EXPECT_EQ(w.log, (Strings{"4 blade enter enemy.0", "14 blade enter enemy.0",
                                  "15 blade enter enemy.0"}));
    }
}

struct LayerCase {
    Layers::Layer trigger;
    Layers::Layer other;
    bool otherIsTrigger;
    bool meets;
};

class LayerFilter : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerFilter, ATriggerSeesOnlyTheLayersOfTheMatrix) {
    const LayerCase c = GetParam();
    PhysicsWorld w;
    w.Record(w.Ball("sensor", {0, 0, 0}, 1.0f, c.trigger, true).gameObject());
    if (c.otherIsTrigger)
        w.Ball("other", {0.5f, 0, 0}, 0.5f, c.other, true);
    else
        w.Body("other", {0.5f, 0, 0}, c.other, {{0, 0, 0}});
    w.Steps(3);
    EXPECT_EQ(w.log.size(), c.meets ? 1u : 0u);
    EXPECT_EQ(Layers::Collide(c.trigger, c.other), c.meets);
    EXPECT_EQ(Layers::Collide(c.other, c.trigger), c.meets);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, LayerFilter,
    ::testing::Values(LayerCase{Layers::PlayerDetector, Layers::PlayerCell, false, false},
                      LayerCase{Layers::PlayerDetector, Layers::EnemyCell, false, true},
                      LayerCase{Layers::EnemyDetector, Layers::EnemyCell, false, false},
                      LayerCase{Layers::EnemyDetector, Layers::PlayerCell, false, true},
                      LayerCase{Layers::PlayerWeapon, Layers::PlayerCell, false, false},
                      LayerCase{Layers::PlayerWeapon, Layers::EnemyCell, false, true},
                      LayerCase{Layers::PlayerWeapon, Layers::EnemyProjectile, true, true},
                      LayerCase{Layers::PlayerWeapon, Layers::PlayerShield, true, true},
                      LayerCase{Layers::EnemyProjectile, Layers::PlayerCell, false, true},
                      LayerCase{Layers::EnemyProjectile, Layers::EnemyCell, false, false},
                      LayerCase{Layers::EnemyProjectile, Layers::PlayerShield, true, true},
                      LayerCase{Layers::PlayerShield, Layers::EnemyCell, false, true},
                      LayerCase{Layers::PlayerShield, Layers::PlayerCell, false, false},
                      LayerCase{Layers::Core, Layers::PlayerCell, false, true},
                      LayerCase{Layers::Core, Layers::EnemyCell, false, false},
                      LayerCase{Layers::Tutorial, Layers::PlayerCell, false, true},
                      LayerCase{Layers::Tutorial, Layers::EnemyCell, false, false},
                      LayerCase{Layers::PlayerDetector, Layers::Default, false, false},
                      LayerCase{Layers::PlayerDetector, Layers::Obstacle, false, false}));

// Triggers that lie still sleep in Bullet; a body walking into one after a long while, or a
// still one grown over a body, still enters, whether it is a ball or a box.
TEST(Trigger, StillTriggersStillSeeWhatComesToThem) {
    PhysicsWorld w;
    SphereCollider& core = w.Ball("core", {5, 0, 0}, 0.3f, Layers::Core, true);
    GameObject& plate = w.scene.CreateObject("plate");
    plate.layer = Layers::Core;
    plate.transform().SetPosition({0, 0, 5});
    BoxCollider& box = plate.AddComponent<BoxCollider>();
    box.isTrigger = true;
    SphereCollider& grown = w.Ball("grown", {-3, 0, 0}, 0.1f, Layers::Core, true);
    w.Record(core.gameObject());
    w.Record(plate);
    w.Record(grown.gameObject());
    Rigidbody& walker = w.Body("walker", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    w.Steps(100);
    EXPECT_TRUE(w.log.empty());
    walker.SetVelocity({2, 0, 0});
    w.Steps(150);
    walker.SetVelocity({-2.5f, 0, 2.1f});
    w.Steps(120);
    walker.SetVelocity({});
    walker.transform().SetPosition({-3, 0, 1.5f});
    w.Steps(50);
    grown.radius = 2;
    w.Steps(2);
    auto heard = [&](const std::string& what) {
        return std::any_of(w.log.begin(), w.log.end(),
                           [&](const std::string& line) { return line.ends_with(what); });
    };
    EXPECT_TRUE(heard("core enter walker.0"));
    EXPECT_TRUE(heard("plate enter walker.0"));
    EXPECT_TRUE(heard("grown enter walker.0"));
}

// A trigger that rests leaves the step: what it overlaps must neither end nor begin again for
// that, whether the other side is a body standing on it or another resting trigger; queries
// still find it, and it wakes when what carries it moves.
TEST(Trigger, RestingTriggersKeepTheirOverlapsAndAreStillFound) {
    PhysicsWorld w;
    SphereCollider& core = w.Ball("core", {0, 0, 0}, 0.3f, Layers::Core, true);
    SphereCollider& left = w.Ball("left", {0, 0, 5}, 0.5f, Layers::Default, true);
    w.Ball("right", {0.6f, 0, 5}, 0.5f, Layers::Default, true);
    GameObject& holder = w.scene.CreateObject("holder");
    holder.transform().SetPosition({0, 0, -5});
    SphereCollider& carried =
        w.Ball("carried", {0, 0, -5}, 0.3f, Layers::Core, true, &holder.transform());
    w.Record(core.gameObject());
    w.Record(left.gameObject());
    w.Record(carried.gameObject());
    Rigidbody& walker = w.Body("walker", {0.2f, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    w.Steps(100);
    EXPECT_EQ(w.log, (Strings{"1 core enter walker.0", "1 left enter right"}));

    std::vector<Collider*> found;
    w.physics().OverlapSphere({0, 0, 0}, 0.1f, found, Layers::Bit(Layers::Core), true);
    EXPECT_EQ(found, (std::vector<Collider*>{&core}));
    const auto hit =
        w.physics().Raycast({-5, 0, 0}, {1, 0, 0}, 10, Layers::Bit(Layers::Core), true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &core);

    holder.transform().SetPosition({0.1f, 0, 0});
    w.Steps(1);
    EXPECT_EQ(w.log.back(), "101 carried enter walker.0");
    walker.SetVelocity({0, 0, -3});
    w.Steps(30);
    ASSERT_EQ(w.log.size(), 5u);
    EXPECT_TRUE(w.log[3].ends_with("core exit walker.0")) << w.log[3];
    EXPECT_TRUE(w.log[4].ends_with("carried exit walker.0")) << w.log[4];
}

TEST(Trigger, AMovedCompoundChildMeetsTriggersWhereItNowIs) {
    PhysicsWorld w;
    Rigidbody& player = w.Body("player", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}, {1, 0, 0}});
    w.Record(player.gameObject());
    w.Record(w.Ball("goal", {4, 0, 0}, 0.5f, Layers::Tutorial, true).gameObject());
    Transform& cell = PhysicsWorld::Cell(player, 1).transform();
    float enteredAt = 0;
    w.log.clear();
    while (w.log.empty() && w.counter.steps < 200) {
        cell.SetLocalPosition(cell.localPosition() + glm::vec3(0.01f, 0, 0));
        enteredAt = cell.position().x;
        w.Frames(1);
    }
    // Centres closer than 1.0 overlap: the cell must be caught at the first step after it
    // passes 3.0, at most two frames (two moves of 0.01) later.
    EXPECT_GT(enteredAt, 3.0f);
    EXPECT_LE(enteredAt, 3.0f + 0.0201f);
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0].substr(w.log[0].find(' ') + 1), "goal enter player.1");
    EXPECT_EQ(w.log[1].substr(w.log[1].find(' ') + 1), "player enter goal")
        << "the body's object hears its cells";

    std::vector<Collider*> found;
    w.physics().OverlapSphere({3.6f, 0, 0}, 0.2f, found, Layers::Bit(Layers::PlayerCell));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &PhysicsWorld::Cell(player, 1));
}

struct FlightCase {
    float radius;
    float speed;
};

class NoTunnelling : public ::testing::TestWithParam<FlightCase> {};

// Every pass across a 0.5-radius cell that overlaps it at all is reported once, at any phase of
// the steps, and one that misses it by 0.05 is not.
TEST_P(NoTunnelling, AFastSmallTriggerHitsEveryCellOnItsPath) {
    const FlightCase c = GetParam();
    const float perStep = c.speed * 0.02f;
    for (float offset : {0.0f, 0.3f, 0.5f + c.radius - 0.05f, 0.5f + c.radius + 0.05f}) {
        for (int phase = 0; phase < 8; ++phase) {
            PhysicsWorld w;
            w.Record(w.Body("cell", {0, 0, offset}, Layers::EnemyCell, {{0, 0, 0}}).gameObject());
            SphereCollider& shot = w.Ball("shot", {-4 - perStep * phase / 8.0f, 0, 0}, c.radius,
                                          Layers::PlayerWeapon, true);
            shot.gameObject().AddComponent<Flyer>().speed = c.speed;
            while (shot.transform().position().x < 4)
                w.Frames(1);
            w.Steps(2);
            const bool hits = offset < 0.5f + c.radius;
            ASSERT_EQ(w.log.size(), hits ? 2u : 0u)
                << "offset " << offset << " phase " << phase << " speed " << c.speed;
            if (hits) {
                EXPECT_NE(w.log[0].find("cell enter shot"), std::string::npos);
                EXPECT_NE(w.log[1].find("cell exit shot"), std::string::npos);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, NoTunnelling,
                         ::testing::Values(FlightCase{0.1f, 15.0f},   // an arrow
                                           FlightCase{0.25f, 60.0f},  // a lightning bolt
                                           FlightCase{0.1f, 60.0f}));

}  // namespace
}  // namespace cf
