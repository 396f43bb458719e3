#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
