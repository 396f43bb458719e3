#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace cf {
namespace {

// A minimal per-frame behaviour: enough work that the call is not optimised away.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += time().deltaTime; }
};

void SceneFrame(benchmark::State& state) {
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        scene.CreateObject("spinner").AddComponent<Spinner>();
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state)
        scene.Frame(1.0f / 60.0f);
    state.SetLabel(std::to_string(count) + " enabled components");
}
BENCHMARK(SceneFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

// A scene-wide service that its users look up, as the pool, the game and the views are.
class Service : public Component {};

// Gives its share back to the service as it goes, as every pooled kind does in OnDisable.
class ServiceUser : public Component {
public:
    void OnDisable() override { benchmark::DoNotOptimize(scene().FindObjectOfType<Service>(true)); }
};

// Closing a level's scene with a crowd still out: every user hears OnDisable once.
void SceneTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        scene->CreateObject("service").AddComponent<Service>();
        for (int i = 0; i < count; ++i)
            scene->CreateObject("user").AddComponent<ServiceUser>();
        scene->Frame(1.0f / 60.0f);
        state.ResumeTiming();
        scene.reset();
    }
    state.SetLabel(std::to_string(count) + " users of one service");
}
BENCHMARK(SceneTeardown)->Arg(10000)->Unit(benchmark::kMillisecond);

// A crowd spawned under one parent and destroyed one by one in spawn order, as a level's
// location does with its enemies and cores.
void CrowdSpawnDestroy(benchmark::State& state) {
    Scene scene;
    Transform& location = scene.CreateObject("location").transform();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> crowd(static_cast<size_t>(count));
    for (auto _ : state) {
        for (GameObject*& enemy : crowd)
            enemy = &scene.CreateObject("enemy", &location);
        scene.Frame(1.0f / 60.0f);
        for (GameObject* enemy : crowd)
            scene.Destroy(*enemy);
        scene.Frame(1.0f / 60.0f);
    }
    state.SetLabel(std::to_string(count) + " children of one parent");
}
BENCHMARK(CrowdSpawnDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);

// Enemies taken from and given back to the pool in the order the fight kills them: each takes
// one out of a big crowd's parent and puts it last again.
void CrowdReparent(benchmark::State& state) {
    Scene scene;
    Transform& location = scene.CreateObject("location").transform();
    Transform& pool = scene.CreateObject("pool").transform();
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> crowd;
    for (int i = 0; i < count; ++i)
        crowd.push_back(&scene.CreateObject("enemy", &location).transform());
    Random random(7);
    for (auto _ : state) {
        Transform& enemy = *crowd[static_cast<size_t>(random.Range(0, count))];
        enemy.SetParent(&pool, true);
        enemy.SetParent(&location, true);
    }
    state.SetLabel(std::to_string(count) + " children of one parent");
}
BENCHMARK(CrowdReparent)->Arg(10000);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
