#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"

namespace cf {
namespace {

using testing::PhysicsWorld;

// Walks its body towards the origin every step.
class Homing : public Component {
public:
    void FixedUpdate() override {
        const glm::vec3 at = transform().position();
        GetComponent<Rigidbody>()->SetVelocity(-at * 0.5f);
    }
};

// Orbits the origin, as a shot might circle through a crowd.
class Orbit : public Component {
public:
    float radius = 1;
    void FixedUpdate() override {
        const float angle = time().time * 3 / radius;
        transform().SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
    }
};

// A crowd pushing together with triggers and cells coming and going; returns every position
// and event, which must repeat bit for bit.
std::vector<std::string> PlayCrowd() {
    PhysicsWorld w;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        Rigidbody& body =
            w.Body("b" + std::to_string(i),
                   {static_cast<float>(i % 8) * 2.5f - 9, 0, static_cast<float>(i / 8) * 2.5f - 6},
                   i % 2 ? Layers::EnemyCell : Layers::PlayerCell, {{0, 0, 0}, {0.9f, 0, 0}});
        body.gameObject().AddComponent<Homing>();
        w.Record(body.gameObject());
        bodies.push_back(&body);
    }
    for (int i = 0; i < 10; ++i) {
        SphereCollider& shot = w.Ball("s" + std::to_string(i), {}, 0.3f,
                                      i % 2 ? Layers::PlayerWeapon : Layers::EnemyProjectile, true);
        shot.gameObject().AddComponent<Orbit>().radius = 1.0f + static_cast<float>(i);
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 50 == 25) bodies[frame / 50]->gameObject().SetActive(false);
        if (frame % 50 == 45) bodies[frame / 50]->gameObject().SetActive(true);
        w.Frames(1);
    }
    std::vector<std::string> result = w.log;
    for (Rigidbody* body : bodies) {
        const glm::vec3 p = body->transform().position();
        result.push_back(std::to_string(p.x) + " " + std::to_string(p.z));
    }
    return result;
}

TEST(Determinism, TheSameInputsGiveTheSameStepsAndEvents) {
    const std::vector<std::string> first = PlayCrowd();
    EXPECT_GT(first.size(), 40u + 20u) << "the crowd must meet itself and the shots";
    EXPECT_EQ(first, PlayCrowd());
}

}  // namespace
}  // namespace cf
