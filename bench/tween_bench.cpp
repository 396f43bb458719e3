#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/Allocations.h"

namespace cf {
namespace {

constexpr int movedObjects = 5000;
constexpr int floatTweens = 4990;
constexpr int sequences = 10;
constexpr int breathingCells = 10000;

// 10,000 running top-level tweens, endless so that none finishes during the run: local moves of
// transforms (yoyo), plain floats (restart) and sequences of two tweens and a callback.
class TweenLoad {
public:
    TweenLoad() : values(floatTweens + 2 * sequences, 0.0f) {
        TweenManager& tweens = TweenManager::Of(scene);
        for (int i = 0; i < movedObjects; ++i) {
            Transform& t = scene.CreateObject("moved").transform();
            Tweens::LocalMove(t, {1.0f + i % 7, 0, 2}, 0.5f + 0.001f * (i % 100))
                .SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < floatTweens; ++i) {
            float* v = &values[i];
            tweens.To([v] { return *v; }, [v](float f) { *v = f; }, 10, 1.0f + 0.01f * (i % 50))
                .SetEase(Ease::InOutSine)
                .SetLoops(-1);
        }
        for (int i = 0; i < sequences; ++i) {
            float* a = &values[floatTweens + 2 * i];
            float* b = a + 1;
            tweens.NewSequence()
                .Append(tweens.To([a] { return *a; }, [a](float f) { *a = f; }, 1, 0.5f))
                .AppendCallback([this] { ++calls; })
                .Join(tweens.To([b] { return *b; }, [b](float f) { *b = f; }, 1, 0.75f))
                .SetLoops(-1);
        }
        scene.Frame(1.0f / 60.0f);  // every tween starts up: start values read, sequences locked
    }

    void Report(benchmark::State& state, std::uint64_t allocationsBefore) {
        state.counters["allocationsPerFrame"] =
            benchmark::Counter(static_cast<double>(Allocations() - allocationsBefore),
                               benchmark::Counter::kAvgIterations);
        state.counters["running"] = TweenManager::Of(scene).activeCount();
        benchmark::DoNotOptimize(values.data());
    }

    Scene scene;
    std::vector<float> values;
    int calls = 0;
};

// A whole scene frame, as the game runs it.
void TweenFrame(benchmark::State& state) {
    TweenLoad load;
    const std::uint64_t before = Allocations();
    for (auto _ : state)
        load.scene.Frame(1.0f / 60.0f);
    load.Report(state, before);
    state.SetLabel("10,000 running tweens, one scene frame");
}
BENCHMARK(TweenFrame)->Unit(benchmark::kMillisecond);

// The tween tick alone, without the rest of the frame.
void TweenTick(benchmark::State& state) {
    TweenLoad load;
    TweenManager& tweens = TweenManager::Of(load.scene);
    const std::uint64_t before = Allocations();
    for (auto _ : state)
        tweens.AfterTimers();
    load.Report(state, before);
    state.SetLabel("10,000 running tweens, the tween tick");
}
BENCHMARK(TweenTick)->Unit(benchmark::kMillisecond);

// A crowd's breathing: 10,000 cells' endless scale loops, each its own tween (0) or all of them
// among the scene's shared loops (1), as the cells make them; the tween tick alone.
void BreathingTick(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    Scene scene;
    for (int i = 0; i < breathingCells; ++i) {
        Transform& t = scene.CreateObject("cell").transform();
        const float delay = scene.random.Range(0.0f, 1.0f);
        if (shared)
            Tweens::ScaleLoop(t, {1, 1, 1.1f}, 0.5f, Ease::InOutSine, LoopType::Yoyo, delay);
        else
            Tweens::Scale(t, {1, 1, 1.1f}, 0.5f)
                .SetEase(Ease::InOutSine)
                .SetDelay(delay)
                .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 90; ++i)
        scene.Frame(1.0f / 60.0f);  // past every delay
    TweenManager& tweens = TweenManager::Of(scene);
    const std::uint64_t before = Allocations();
    for (auto _ : state)
        tweens.AfterTimers();
    state.counters["allocationsPerFrame"] = benchmark::Counter(
        static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel(shared ? "10,000 breathing cells, shared loops"
                          : "10,000 breathing cells, a tween each");
}
BENCHMARK(BreathingTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
