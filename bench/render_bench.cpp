// The renderer's CPU cost per frame with 200, 1,000 and 5,000 cells on screen, and its draw
// calls (which must not grow with the cells). Runs on SDL's offscreen driver with Mesa's software
// GL unless SDL_VIDEODRIVER says otherwise.
//   BuildFrame:        reading the scene into the draw list (no GL at all)
//   BuildAndSubmit:    that plus issuing every GL call; the GPU (llvmpipe's threads) is waited for
//                      outside the timing, so this is the CPU the main loop spends on a frame
//   FullFrame:         build, submit and wait for the picture: software GL's whole cost, for scale
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/window/Window.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/input/Input.h"
#include "render/DrawList.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"

namespace cf {
namespace {

constexpr glm::ivec2 screen{540, 960};
constexpr int cellsPerCreature = 10;

MeshRenderer& Mesh(Scene& scene, Transform* parent, MeshKind kind, glm::vec3 position,
                   glm::vec3 scale, glm::vec4 colour) {
    GameObject& object = scene.CreateObject("mesh", parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = colour;
    return mesh;
}

// Creatures of ten cells on a grid under a camera that sees them all; one cell in ten carries an
// eye (a white sphere and a squashed pupil) and one in ten a spike, as the game's bodies do.
std::unique_ptr<Scene> Crowd(int cells) {
    auto scene = std::make_unique<Scene>(7);
    scene->system<Input>().SetScreenSize(screen.x, screen.y);
    GameObject& camera = scene->CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>().fieldOfView = 50;
    camera.transform().SetLocalEulerAngles({75, 0, 0});
    const float side = std::sqrt(static_cast<float>(cells));
    camera.transform().SetLocalPosition({0, side * 1.6f, -side * 0.45f});
    MeshRenderer& ground =
        Mesh(*scene, nullptr, MeshKind::Quad, {0, 0, 0}, {180, 180, 1}, {0.45f, 0.62f, 0.38f, 1});
    ground.transform().SetLocalEulerAngles({90, 0, 0});
    ground.castShadows = false;
    Transform* creature = nullptr;
    for (int i = 0; i < cells; ++i) {
        if (i % cellsPerCreature == 0) {
            const float x = static_cast<float>((i / cellsPerCreature) % 10) * 4.0f - 18.0f;
            const float z = static_cast<float>((i / cellsPerCreature) / 10) * 4.0f - side;
            creature = &scene->CreateObject("creature").transform();
            creature->SetLocalPosition({x, 0, z});
        }
        const int k = i % cellsPerCreature;
        const glm::vec3 at(static_cast<float>(k % 4) - 1.5f, 0.5f,
                           static_cast<float>(k / 4) - 1.0f);
        MeshRenderer& body =
            Mesh(*scene, creature, MeshKind::Sphere, at, glm::vec3(1.0f), {0.36f, 0.86f, 0.74f, 1});
        body.SetFloat("_Glow", 0.0f);
        if (k == 0) {
            Transform& cell = body.transform();
            Mesh(*scene, &cell, MeshKind::Sphere, {0, 0.3f, 0.18f}, glm::vec3(0.38f), {1, 1, 1, 1});
            Mesh(*scene, &cell, MeshKind::Sphere, {0, 0.32f, 0.33f}, {0.16f, 0.16f, 0.08f},
                 {0.1f, 0.1f, 0.15f, 1});
        }
        if (k == 5)
            Mesh(*scene, &body.transform(), MeshKind::Cone, {0.6f, 0, 0}, {0.3f, 0.5f, 0.3f},
                 {0.5f, 0.1f, 0.1f, 1});
    }
    scene->Frame(1.0f / 60.0f);
    return scene;
}

// One window for the whole run: SDL and GL set up once.
struct Gl {
    Gl() {
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_Init(SDL_INIT_VIDEO);
        window = std::make_unique<Window>("render bench", screen.x, screen.y);
        renderer = std::make_unique<Renderer>();
    }
    ~Gl() {
        renderer.reset();
        window.reset();
        SDL_Quit();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

Gl& Context() {
    static Gl gl;
    return gl;
}

void Label(benchmark::State& state, const DrawList& list) {
    state.counters["impostors"] = static_cast<double>(list.spheres.size());
    size_t meshes = 0;
    for (const auto& instances : list.meshes)
        meshes += instances.size();
    state.counters["meshes"] = static_cast<double>(meshes);
}

void BuildFrame(benchmark::State& state) {
    auto scene = Crowd(static_cast<int>(state.range(0)));
    FrameBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.Build(*scene, screen, list);
        benchmark::DoNotOptimize(list.spheres.data());
    }
    Label(state, list);
}

void BuildAndSubmit(benchmark::State& state) {
    Gl& gl = Context();
    auto scene = Crowd(static_cast<int>(state.range(0)));
    FrameBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.Build(*scene, screen, list);
        gl.renderer->Draw(list);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Label(state, list);
    state.counters["drawCalls"] = gl.renderer->drawCalls();
}

void FullFrame(benchmark::State& state) {
    Gl& gl = Context();
    auto scene = Crowd(static_cast<int>(state.range(0)));
    FrameBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.Build(*scene, screen, list);
        gl.renderer->Draw(list);
        glFinish();
    }
    Label(state, list);
    state.counters["drawCalls"] = gl.renderer->drawCalls();
}

BENCHMARK(BuildFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAndSubmit)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
