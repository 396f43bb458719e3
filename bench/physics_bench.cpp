#include <benchmark/benchmark.h>

#include <time.h>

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
constexpr float triggerSpeed = 5;  // units per second
constexpr int triggerCount = 500;

// Bodies of three cells (a body spans about 2.1 units) on a square grid around the origin, all
// walking towards it, and 500 player weapons circling through them. Game code (steering, moving
// the triggers) runs outside the measured time; the physics step with its enter/leave extraction
// runs inside it.
class Crowd {
public:
    Crowd(int count, float spacing, int stillCores = 0) {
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
        // Cores lying where they dropped, scattered over the crowd's ground.
        for (int i = 0; i < stillCores; ++i) {
            GameObject& object = scene.CreateObject("core");
            object.layer = Layers::Core;
            const float angle = 2.39996323f * static_cast<float>(i);
            const float radius = reach * std::sqrt(static_cast<float>(i) / stillCores);
            object.transform().SetPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
            auto& ball = object.AddComponent<SphereCollider>();
            ball.radius = 0.3f;
            ball.isTrigger = true;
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

// CPU time of this thread: on a machine shared with other jobs, time spent waiting for a core
// is not the step's cost.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void Measure(benchmark::State& state, float spacing, int warmUpSteps, int stillCores = 0) {
    Crowd crowd(static_cast<int>(state.range(0)), spacing, stillCores);
    for (int i = 0; i < warmUpSteps; ++i)
        crowd.Step();
    for (auto _ : state) {
        crowd.GameCode();
        const double start = ThreadSeconds();
        crowd.physics->FixedStep();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.SetLabel(std::to_string(state.range(0)) + " bodies x 3 cells, " +
                   std::to_string(triggerCount) + " triggers, " + std::to_string(stillCores) +
                   " still cores");
}

// The first 3 s from 3 units apart: the outer bodies walk in while a packed core forms at the
// centre.
void PhysicsStepApproaching(benchmark::State& state) {
    Measure(state, 3.0f, 0);
}
BENCHMARK(PhysicsStepApproaching)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From touching neighbours, after 5 s of pushing: a packed crowd that keeps pushing towards the
// point, where contacts rather than bodies set the cost.
void PhysicsStepPacked(benchmark::State& state) {
    Measure(state, 2.2f, 250);
}
BENCHMARK(PhysicsStepPacked)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The approach with thousands of cores lying still under the crowd: set against the same step
// without them, what cores that nothing moves cost.
void PhysicsStepStillCores(benchmark::State& state) {
    Measure(state, 3.0f, 0, static_cast<int>(state.range(1)));
}
BENCHMARK(PhysicsStepStillCores)
    ->Args({200, 0})
    ->Args({200, 5000})
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
