/*
 * Checks how a body turns velocity, impulses and drag into motion, and how its cells follow when
 * its transform is moved, turned or scaled. Motion is advanced in fixed steps of 0.02, so expected
 * distances are speed times steps times 0.02. The compound tests look at the cells through overlap
 * queries, raycasts and trigger events rather than through the transform alone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsWorld.h"

namespace cf {
namespace {

using testing::PhysicsWorld;

TEST(Rigidbody, VelocityAndImpulsesStayOnTheGroundPlane) {
    PhysicsWorld w;
    // A height other than zero also reveals a step that resets y instead of leaving it alone.
    Rigidbody& body = w.Body("body", {0, 0.5f, 0}, Layers::EnemyCell, {{0, 0, 0}});
    body.SetVelocity({1, 2, 0});
    EXPECT_EQ(body.velocity(), glm::vec3(1, 0, 0));
    // 50 steps of 0.02 make one second, hence x = 1.
    w.Steps(50);
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(body.transform().position().y, 0.5f);

    body.mass = 2;
    // Clears the old velocity, since the impulse adds to it: (4, 3, -1) / 2 with y dropped gives
    // (2, 0, -0.5).
    body.SetVelocity({});
    body.AddForce({4, 3, -1});
    EXPECT_EQ(body.velocity(), glm::vec3(2, 0, -0.5f)) << "velocity += impulse / mass";

    // Turning kinematic must not clear the velocity either, as the next check expects the old
    // value.
    body.isKinematic = true;
    body.AddForce({4, 0, 0});
    EXPECT_EQ(body.velocity(), glm::vec3(2, 0, -0.5f)) << "kinematic bodies ignore impulses";
}

TEST(Rigidbody, DragTakesItsShareOfTheVelocityEachStep) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("body", {}, Layers::EnemyCell, {{0, 0, 0}});
    body.drag = 5;
    body.SetVelocity({1, 0, 0});
    w.Steps(1);
    EXPECT_NEAR(body.velocity().x, 0.9f, 1e-6f);  // 1 - 5 × 0.02
    // The share taken would be 100 × 0.02 = 2, leaving a factor of -1, so it has to be clamped at
    // 0.
    body.drag = 100;
    w.Steps(1);
    EXPECT_EQ(body.velocity().x, 0.0f) << "a drag above 1 / dt stops, never reverses";
}

TEST(Rigidbody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("body", {}, Layers::EnemyCell, {{0, 0, 0}});
    body.SetVelocity({1, 0, 0});
    w.Steps(10);
    // The next step must start from here, not from the 0.2 reached so far: ten more steps end at
    // 10.2.
    body.transform().SetPosition({10, 0, 5});
    w.Steps(10);
    EXPECT_NEAR(body.transform().position().x, 10.2f, 1e-4f);
    EXPECT_EQ(body.transform().position().z, 5.0f);
    EXPECT_EQ(body.velocity(), glm::vec3(1, 0, 0));
}

TEST(Rigidbody, TurningTheTransformTurnsTheCompound) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("body", {}, Layers::EnemyCell, {{0, 0, 0}, {2, 0, 0}});
    // A quarter turn about y carries the cell at (2, 0, 0) to (0, 0, -2).
    body.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    w.Steps(1);
    std::vector<Collider*> found;
    w.physics().OverlapSphere({0, 0, -2}, 0.1f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &PhysicsWorld::Cell(body, 1));
    EXPECT_EQ(found[0]->attachedRigidbody(), &body);

    // The ray meets the turned cell's near face at z = -2.5, after 2.5 units, and must report it
    // ahead of the centre cell, whose face lies 4.5 away.
    auto hit = w.physics().Raycast({0, 0, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &PhysicsWorld::Cell(body, 1));
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(w.physics().Raycast({0, 0, -5}, {0, 0, 1}, 10, Layers::Bit(Layers::PlayerCell)))
        << "the layer mask leaves enemy cells out";
}

TEST(Rigidbody, ACellThatGrowsWithItsScaleTouchesFurtherOut) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("body", {}, Layers::PlayerCell, {{0, 0, 0}});
    // The reach is 0.5 + 0.25 = 0.75 at first, short of the 1.5 between centres; at scale 3 it is
    // 1.75. One log line is expected because the core alone has a recorder.
    w.Record(w.Ball("core", {1.5f, 0, 0}, 0.25f, Layers::Core, true).gameObject());
    w.Steps(2);
    EXPECT_TRUE(w.log.empty());
    PhysicsWorld::Cell(body, 0).transform().SetLocalScale(glm::vec3(3));  // radius 1.5
    w.Steps(1);
    EXPECT_EQ(w.log.size(), 1u);
}

}  // namespace
}  // namespace cf
