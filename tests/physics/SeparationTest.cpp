#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"

namespace cf {
namespace {

using testing::PhysicsWorld;

// Sets its body's velocity before every step, as an enemy steers.
class Walk : public Component {
public:
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

Walk& Walking(Rigidbody& body, glm::vec3 velocity) {
    Walk& walk = body.gameObject().AddComponent<Walk>();
    walk.velocity = velocity;
    return walk;
}

float X(Rigidbody& body) {
    return body.transform().position().x;
}

TEST(Separation, EnemiesNeitherPassThroughNorTouchInBullet) {
    PhysicsWorld w;
    Rigidbody& left = w.Body("left", {-2, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    Rigidbody& right = w.Body("right", {2, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    Walking(left, {2, 0, 0});
    Walking(right, {-2, 0, 0});
    w.Record(left.gameObject());
    w.Steps(150);
    EXPECT_LT(X(left), X(right));
    const glm::vec3 apart = right.transform().position() - left.transform().position();
    EXPECT_GT(glm::length(apart), 0.95f) << "overlap within a tenth of a radius";
    EXPECT_TRUE(w.log.empty()) << "no collision events between enemies: " << w.log.front();
}

// Two enemies walking into each other at the same speed: the heavier gains ground at
// (m1 - m2) / (m1 + m2) of that speed, as momentum would have it.
TEST(Separation, TheHeavierShovesTheLighterByTheirMassRatio) {
    struct Case {
        float heavy, light, drift;
    };
    for (const Case c : {Case{5, 1, 2.0f / 3}, Case{1, 1, 0}, Case{3, 1, 0.5f}}) {
        PhysicsWorld w;
        Rigidbody& brute = w.Body("brute", {-1, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
        Rigidbody& runner = w.Body("runner", {1, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
        brute.mass = c.heavy;
        runner.mass = c.light;
        Walking(brute, {1, 0, 0});
        Walking(runner, {-1, 0, 0});
        w.Steps(100);  // in contact after one second
        const float before = X(brute);
        w.Steps(100);
        EXPECT_NEAR((X(brute) - before) / 2.0f, c.drift, 0.05f) << c.heavy << " : " << c.light;
        EXPECT_NEAR(X(runner) - X(brute), 1.0f, 0.05f);
    }
}

// A shield's knock: one enemy of a packed row is given an impulse and carries the row with it.
TEST(Separation, AKnockedEnemyPushesTheCrowdAhead) {
    PhysicsWorld w;
    std::vector<Rigidbody*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(&w.Body("e" + std::to_string(i), {static_cast<float>(i), 0, 0},
                              Layers::EnemyCell, {{0, 0, 0}}));
    row.front()->AddForce({6, 0, 0});
    w.Steps(50);
    EXPECT_GT(X(*row.back()), 5.5f) << "the far end of the row moved";
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_GT(X(*row[i]) - X(*row[i - 1]), 0.9f) << i;
}

// A crowd pressing on a wall does not squeeze its front row through it.
TEST(Separation, ObstaclesStopACrowd) {
    PhysicsWorld w;
    GameObject& wall = w.scene.CreateObject("wall");
    wall.layer = Layers::Obstacle;
    wall.transform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider>().size = {1, 2, 20};
    std::vector<Rigidbody*> crowd;
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at{-static_cast<float>(i % 8) * 1.1f, 0, static_cast<float>(i / 8) * 1.1f};
        crowd.push_back(&w.Body("e" + std::to_string(i), at, Layers::EnemyCell, {{0, 0, 0}}));
        Walking(*crowd.back(), {2, 0, 0});
    }
    w.Steps(400);
    float front = -100;
    for (Rigidbody* body : crowd)
        front = std::max(front, X(*body));
    EXPECT_LT(front, 4.5f - 0.5f + 0.1f) << "cells reach the wall's face at 4.0";
    EXPECT_GT(front, 3.8f) << "the crowd reached the wall";
}

}  // namespace
}  // namespace cf
