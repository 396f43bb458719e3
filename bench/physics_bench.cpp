#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace cf {
namespace {

constexpr float step = 0.02f;
constexpr float walkSpeed = 2;     // units per second, an enemy's pace
constexpr float spacing = 3;       // between bodies at the start
constexpr float triggerSpeed = 5;  // units per second
constexpr int triggerCount = 500;

// Bodies of three cells on a square grid around the origin, all walking towards it, and 500
// player weapons circling through them. Game code (steering, moving the triggers) runs outside
// the measured time; the physics step with its enter/leave extraction runs inside it.
class Crowd {
public:
    explicit Crowd(int count) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at{(i % side - side / 2) * spacing, 0, (i / side - side / 2) * spacing};
            GameObject& object = scene.CreateObject("enemy");
            object.layer = Layers::EnemyCell;
            object.transform().SetPosition(at);
            bodies.push_back(&object.AddComponent<Rigidbody>());
            for (glm::vec3 cell :
                 {glm::vec3(-0.5f, 0, -0.3f), glm::vec3(0.5f, 0, -0.3f), glm::vec3(0, 0, 0.6f)}) {
                GameObject& child = scene.CreateObject("cell", &object.transform());
                child.layer = Layers::EnemyCell;
                child.transform().SetLocalPosition(cell);
                child.AddComponent<SphereCollider>().radius = 0.5f;
            }
        }
        const float reach = side * spacing * 0.5f;
        for (int i = 0; i < triggerCount; ++i) {
            GameObject& object = scene.CreateObject("shot");
            object.layer = Layers::PlayerWeapon;
            auto& ball = object.AddComponent<SphereCollider>();
            ball.radius = 0.5f;
            ball.isTrigger = true;
            triggers.push_back(&object.transform());
            orbits.push_back(reach * (i + 1) / triggerCount);
        }
        physics = &scene.system<Physics>();
    }

    void GameCode() {
        for (Rigidbody* body : bodies) {
            const glm::vec3 at = body->transform().position();
            const float distance = std::sqrt(at.x * at.x + at.z * at.z);
            body->SetVelocity(distance > 1e-3f ? -at / distance * walkSpeed : glm::vec3(0));
        }
        time += step;
        for (size_t i = 0; i < triggers.size(); ++i) {
            const float angle = time * triggerSpeed / orbits[i] + static_cast<float>(i);
            triggers[i]->SetPosition({orbits[i] * std::cos(angle), 0, orbits[i] * std::sin(angle)});
        }
    }

    void Step() {
        GameCode();
        physics->FixedStep();
    }

    Scene scene;
    Physics* physics = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> triggers;
    std::vector<float> orbits;
    float time = 0;
};

void Measure(benchmark::State& state, int warmUpSteps) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (int i = 0; i < warmUpSteps; ++i)
        crowd.Step();
    for (auto _ : state) {
        crowd.GameCode();
        const auto start = std::chrono::steady_clock::now();
        crowd.physics->FixedStep();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetLabel(std::to_string(state.range(0)) + " bodies x 3 cells, " +
                   std::to_string(triggerCount) + " triggers");
}

// The first 3 s: the outer bodies walk in while a packed core forms at the centre.
void PhysicsStepApproaching(benchmark::State& state) {
    Measure(state, 0);
}
BENCHMARK(PhysicsStepApproaching)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// After 20 s of walking in, a packed crowd still pushing towards the point.
void PhysicsStepPacked(benchmark::State& state) {
    Measure(state, 1000);
}
BENCHMARK(PhysicsStepPacked)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
