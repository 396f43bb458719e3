/*
 * Runs bodies made of ball cells through fixed physics steps and checks which touches are
 * reported, to whom, and how the bodies move. Recorders attached to the objects keep the
 * collisions they receive and write to a log shared by the world. A touch is reported when it
 * begins, not while it lasts, so the tests part the bodies or clear the log before they look for
 * another. Distances and step counts go together: a step is 0.02 s, so a speed of 2 covers 0.04
 * units per step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"

namespace cf {
namespace {

using testing::PhysicsWorld;

// Sets its body's velocity every physics step, as an enemy steers.
class Walker : public Component {
public:
    glm::vec3 velocity{0.0f};
    // Setting the velocity anew each step overrides what contacts did to it, so the walker keeps
    // pushing. The object must have a Rigidbody, as the result is used unchecked.
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

TEST(Collision, BeginsOncePerTouchWithTheTouchingCellsOfBothBodies) {
    PhysicsWorld w;
    Rigidbody& player = w.Body("player", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}, {1, 0, 0}});
    player.drag = 10;  // stops soon after each push
    Rigidbody& enemy = w.Body("enemy", {3.5f, 0, 0}, Layers::EnemyCell, {{0, 0, 0}, {1, 0, 0}});
    testing::Recorder& playerSide = w.Record(player.gameObject());
    testing::Recorder& enemySide = w.Record(enemy.gameObject());
    Walker& walker = enemy.gameObject().AddComponent<Walker>();

    walker.velocity = {-2, 0, 0};
    // The facing cells start 2.5 apart with radii of 0.5, a gap of 1.5 that closes at 0.04 per
    // step. The remaining 60 or so steps of pushing must add no second report.
    w.Steps(100);  // meets after about 38 steps, then keeps pushing
    ASSERT_EQ(enemySide.collisions.size(), 1u);
    ASSERT_EQ(playerSide.collisions.size(), 1u);
    EXPECT_LT(player.transform().position().x, -0.2f) << "the enemy pushed the player";

    const Collision& hit = enemySide.collisions[0];
    // Only the two facing cells meet: the player's second, at x 1, and the enemy's first.
    EXPECT_EQ(hit.collider, &PhysicsWorld::Cell(player, 1));
    EXPECT_EQ(hit.rigidbody, &player);
    EXPECT_EQ(hit.gameObject, &PhysicsWorld::Cell(player, 1).gameObject());
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_EQ(hit.GetContact(0).thisCollider, &PhysicsWorld::Cell(enemy, 0));
    EXPECT_EQ(hit.GetContact(0).otherCollider, &PhysicsWorld::Cell(player, 1));
    EXPECT_NEAR(hit.GetContact(0).normal.x, 1.0f, 1e-3f) << "from the other towards this one";
    EXPECT_LT(hit.GetContact(0).separation, 0.0f);
    // Contacts come sorted by separation, the deepest overlap first.
    for (int i = 1; i < hit.contactCount(); ++i)
        EXPECT_LE(hit.GetContact(i - 1).separation, hit.GetContact(i).separation);

    // The player hears of the same touch from its own side, with the colliders swapped and the
    // normal reversed.
    const Collision& felt = playerSide.collisions[0];
    EXPECT_EQ(felt.collider, &PhysicsWorld::Cell(enemy, 0));
    EXPECT_EQ(felt.rigidbody, &enemy);
    EXPECT_EQ(felt.GetContact(0).thisCollider, &PhysicsWorld::Cell(player, 1));
    EXPECT_NEAR(felt.GetContact(0).normal.x, -1.0f, 1e-3f);

    walker.velocity = {2, 0, 0};
    // 25 steps back open a gap of about 1 unit, which the 60 steps after the next turn more than
    // close.
    w.Steps(25);
    EXPECT_EQ(enemySide.collisions.size(), 1u) << "parting ends the touch silently";
    walker.velocity = {-2, 0, 0};
    w.Steps(60);
    EXPECT_EQ(enemySide.collisions.size(), 2u) << "a new touch begins again";
    EXPECT_EQ(playerSide.collisions.size(), 2u);
}

// Enemy bodies keep to a broadphase tree of their own, walked only against everything else: they
// still meet weapons and the creature's cells, never each other, and a body whose cells change
// layer leaves the crowd and meets enemies from then on.
TEST(Collision, EnemiesMeetAllButEachOtherUntilTheirLayerChanges) {
    PhysicsWorld w;
    Rigidbody& enemy = w.Body("enemy", {0, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    Rigidbody& other = w.Body("other", {5, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Body("player", {-0.8f, 0, 0}, Layers::PlayerCell, {{0, 0, 0}}).isKinematic = true;
    w.Ball("sword", {0, 0, 0.8f}, 0.5f, Layers::PlayerWeapon, true);
    w.Record(enemy.gameObject());
    w.Steps(1);
    // The sword is a trigger and logs an enter, the solid player cell logs a hit; the leading
    // number is the step.
    EXPECT_EQ(w.log, (std::vector<std::string>{"1 enemy enter sword", "1 enemy hit player.0"}));

    // Puts the other body 0.6 from the enemy, closer than the two radii together, for one step. It
    // then moves away for another step, so that the touch has ended before the next call.
    auto touch = [&] {
        w.log.clear();
        other.transform().SetPosition(enemy.transform().position() + glm::vec3(0, 0, -0.6f));
        w.Steps(1);
        other.transform().SetPosition({5, 0, 0});
        w.Steps(1);
    };
    touch();
    EXPECT_TRUE(w.log.empty()) << "two enemies are left to the grid";

    // The layer is changed on the cell's object, not the body's, and a step runs before the two
    // are brought together again.
    PhysicsWorld::Cell(other, 0).gameObject().layer = Layers::PlayerCell;
    w.Steps(1);
    touch();
    // The touch ran two steps and the hit belongs to the first of them, hence one less than the
    // current count.
    EXPECT_EQ(w.log, (std::vector<std::string>{std::to_string(w.counter.steps - 1) +
                                               " enemy hit other.0"}));
}

TEST(Collision, ABodyStopsAtAnObstacleThatHearsTheHit) {
    PhysicsWorld w;
    GameObject& wall = w.scene.CreateObject("wall");
    wall.layer = Layers::Obstacle;
    wall.AddComponent<BoxCollider>().size = {1, 1, 4};
    testing::Recorder& wallSide = w.Record(wall);
    Rigidbody& enemy = w.Body("enemy", {-3, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    enemy.gameObject().AddComponent<Walker>().velocity = {2, 0, 0};

    // The centre has 2 units to go before the cell meets the face, about 50 steps; the other 100
    // press it against the wall, and the wall still hears of one collision only.
    w.Steps(150);
    const float x = enemy.transform().position().x;
    EXPECT_GT(x, -1.1f);
    EXPECT_LT(x, -0.95f) << "the box's face is at -0.5, the cell's radius 0.5";
    ASSERT_EQ(wallSide.collisions.size(), 1u);
    EXPECT_EQ(wallSide.collisions[0].rigidbody, &enemy);
}

TEST(Collision, AKinematicBodyFollowsItsTransformAndPushesWithoutBeingPushed) {
    PhysicsWorld w;
    Rigidbody& pusher = w.Body("pusher", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    pusher.isKinematic = true;
    Rigidbody& crate = w.Body("crate", {2, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    crate.drag = 5;
    for (int frame = 1; frame <= 120; ++frame) {
        // The position is set directly before each frame, 0.03 further every time, and ends at 3.6
        // after 120 frames. The pusher must stand exactly there, however the crate resists.
        pusher.transform().SetPosition({0.03f * frame, 0, 0});
        w.Frames(1);
    }
    EXPECT_FLOAT_EQ(pusher.transform().position().x, 3.6f);
    // Two radii make 1, so the crate's centre should be about that far ahead; 0.9 leaves room for
    // a slight overlap.
    EXPECT_GT(crate.transform().position().x, 3.6f + 0.9f);

    // Dynamic again, it moves by the velocity it is given, no longer by where it was put.
    pusher.isKinematic = false;
    w.Frames(1);
    pusher.SetVelocity({0, 0, 1});
    pusher.transform().SetPosition({0, 0, -5});
    // 50 steps are one second, which at speed 1 carries the body from z -5 to -4.
    w.Steps(50);
    EXPECT_NEAR(pusher.velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(pusher.transform().position().z, -4.0f, 1e-4f);
}

}  // namespace
}  // namespace cf
