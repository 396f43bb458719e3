// Draws a small scene on SDL's offscreen driver with the real renderer: what the window shows,
// checked where a player would look, and saved as render_demo.png in the test's temp folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <imgui.h>

#include "../support/TempFolder.h"
#include "app/window/Window.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/FontAtlas.h"
#include "render/FrameBuilder.h"
#include "render/GlErrors.h"
#include "render/ImGuiLayer.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"

namespace cf {
namespace {

constexpr glm::ivec2 screen{540, 960};
const glm::vec4 mint{0.36f, 0.86f, 0.74f, 1};
const glm::vec4 red{0.86f, 0.25f, 0.22f, 1};

// The window, renderer, atlas and UI renderer are shared by the whole suite, while each test gets
// its own scene, frame builder and draw list. A test fills the scene, calls Draw, then reads
// pixels back at places worked out from world positions.
class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The window comes first because the renderers need its GL context; the UI renderer comes
        // last because it is built on the atlas.
        window = std::make_unique<Window>("render test", screen.x, screen.y);
        renderer = std::make_unique<Renderer>();
        atlas = std::make_unique<FontAtlas>(CELLFORGE_FONT);
        ui = std::make_unique<UiRenderer>(*atlas);
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the UI renderer goes before the atlas it was given, and the
        // GL users before the window with their context.
        ui.reset();
        atlas.reset();
        renderer.reset();
        window.reset();
        SDL_Quit();
    }

    void SetUp() override {
        scene.system<Input>().SetScreenSize(screen.x, screen.y);
        GameObject& camera = scene.CreateObject("Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>().fieldOfView = 20;
        camera.transform().SetLocalEulerAngles({75, 0, 0});
        // Pitched 75 degrees at height 60, the line of sight meets the ground 60 / tan 75 = 16.1
        // further along Z, so starting at -16 aims it at about the origin.
        camera.transform().SetLocalPosition({0, 60, -16});
        GameObject& ground = scene.CreateObject("Ground");
        // The quad faces -Z, and 90 degrees about X turns that to +Y, so the ground lies face up.
        ground.transform().SetLocalEulerAngles({90, 0, 0});
        ground.transform().SetLocalScale({180, 180, 1});
        MeshRenderer& plane = ground.AddComponent<MeshRenderer>();
        plane.mesh = MeshKind::Quad;
        plane.color = {0.45f, 0.62f, 0.38f, 1};
        plane.castShadows = false;
    }

    // Returns the component so that a caller can go on to set shader values such as _Glow on it.
    MeshRenderer& Mesh(MeshKind kind, glm::vec3 position, glm::vec3 scale, glm::vec4 colour,
                       glm::vec3 euler = {0, 0, 0}) {
        GameObject& object = scene.CreateObject("mesh");
        object.transform().SetLocalPosition(position);
        object.transform().SetLocalEulerAngles(euler);
        object.transform().SetLocalScale(scale);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = kind;
        mesh.color = colour;
        return mesh;
    }

    // A creature of seven cells with an eye and a sword, two enemies, a hit burst, a core with
    // its trail, and a panel with a label, a money line and a button.
    void Demo() {
        for (int k = 0; k < 7; ++k) {
            // 1.0472 is a sixth of a turn. Cell 0 sits in the middle and cells 1 to 6 on a circle
            // of radius 1, where neighbours of diameter 1 just touch. Cell 6 comes full circle to
            // (1, 0.5, 0), the cell the tests look for.
            const float a = static_cast<float>(k) * 1.0472f;
            const glm::vec3 at = k == 0 ? glm::vec3(0, 0.5f, 0)
                                        : glm::vec3(std::cos(a), 0.5f, std::sin(a)) * 1.0f +
                                              glm::vec3(0, 0.5f * (1 - 1.0f), 0);
            Mesh(MeshKind::Sphere, {at.x, 0.5f, at.z}, glm::vec3(1.0f), mint);
        }
        Mesh(MeshKind::Sphere, {0, 0.8f, 0.18f}, glm::vec3(0.38f), {0.98f, 0.98f, 0.96f, 1});
        Mesh(MeshKind::Sphere, {0, 0.82f, 0.33f}, {0.16f, 0.16f, 0.08f}, {0.08f, 0.1f, 0.16f, 1});
        Mesh(MeshKind::Blade, {1.9f, 0.6f, 0.9f}, {1.6f, 1.6f, 1.6f}, {0.85f, 0.88f, 0.95f, 1},
             {90, 0, -60});
        Mesh(MeshKind::Box, {1.4f, 0.6f, 0.6f}, {0.5f, 0.07f, 0.14f}, {1, 0.84f, 0.3f, 1},
             {0, 30, 0});
        for (int e = 0; e < 2; ++e) {
            // Enemy 0 is the red one whose colour the tests read at this position; only enemy 1
            // gets a _Glow above zero.
            const glm::vec3 at(e == 0 ? -2.5f : 2.6f, 0.6f, e == 0 ? 3.5f : 4.2f);
            Mesh(MeshKind::Sphere, at, glm::vec3(1.2f),
                 e == 0 ? red : glm::vec4(0.6f, 0.2f, 0.7f, 1))
                .SetFloat("_Glow", e == 1 ? 0.5f : 0.0f);
            // Four spikes a quarter turn apart. The body's radius is 0.6 and a spike reaches from
            // 0.5 to 1.0, so its inner end is sunk into the body. The -90 about Z lays the cone's
            // axis along +X, and the yaw turns it to match the offset: for s = 1 both point along
            // +Z.
            for (int s = 0; s < 4; ++s)
                Mesh(MeshKind::Cone,
                     at + glm::vec3(0.75f * std::cos(s * 1.57f), 0, 0.75f * std::sin(s * 1.57f)),
                     {0.3f, 0.5f, 0.3f}, {0.5f, 0.12f, 0.12f, 1}, {0, -s * 90.0f, -90});
        }
        Mesh(MeshKind::Sphere, {-1.5f, 0.4f, -2.5f}, glm::vec3(0.4f), {1, 0.84f, 0.25f, 1})
            .SetFloat("_Glow", 0.35f);
        // A squashed, turned sphere: a pebble.
        Mesh(MeshKind::Sphere, {3.2f, 0.25f, -1.5f}, {1.6f, 0.5f, 0.8f}, {0.55f, 0.5f, 0.6f, 1},
             {0, 30, 0});
        GameObject& burst = scene.CreateObject("kill");
        burst.transform().SetLocalPosition({2.6f, 0.8f, 4.2f});
        auto& particles = burst.AddComponent<ParticleSystem>();
        particles.startColor = {0.9f, 0.4f, 1.0f, 1};
        particles.startSize = 0.35f;
        // Emitted before the frames below, so the burst has been through 13 steps of 1/60 s, about
        // 0.22 s, when it is drawn.
        particles.Emit(24);
        GameObject& core = scene.CreateObject("core");
        auto& trail = core.AddComponent<TrailRenderer>();
        trail.startColor = {1, 0.84f, 0.25f, 0.9f};
        trail.startWidth = 0.25f;
        // The trail grows out of movement over time, so the core is moved and a frame run for each
        // step. It goes from (-1.5, -2.5) in x and z, where the gold sphere sits, to (-3.15,
        // -1.4).
        for (int i = 0; i < 12; ++i) {
            core.transform().SetLocalPosition({-1.5f - 0.15f * i, 0.4f, -2.5f + 0.1f * i});
            scene.Frame(1.0f / 60.0f);
        }

        GameObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        GameObject& panel = scene.CreateObject("Panel", &canvasObject.transform());
        // Hung from the middle of the top edge. At two canvas units to a pixel the centre is 80
        // pixels below the top and the height 110, so the panel covers 25 to 135 pixels from the
        // top.
        panel.AddComponent<RectTransform>().Place({0.5f, 1.0f}, {0, -160}, {960, 220});
        Image& panelImage = panel.AddComponent<Image>();
        panelImage.color = {0.07f, 0.11f, 0.25f, 0.9f};
        panelImage.cornerRadius = 40;
        GameObject& label = scene.CreateObject("Label", &panel.transform());
        label.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {-150, 0}, {600, 120});
        Text& text = label.AddComponent<Text>();
        text.fontSize = 80;
        // The tag stands for icon 0 in the line, so this lays out as the icon followed by four
        // digits.
        text.SetText("<sprite=0>1250");
        GameObject& button = scene.CreateObject("Button", &panel.transform());
        button.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {300, 0}, {260, 160});
        Image& face = button.AddComponent<Image>();
        face.color = {0.3f, 0.78f, 0.4f, 1};
        face.cornerRadius = 32;
        button.AddComponent<Button>();
        GameObject& caption = scene.CreateObject("Caption", &button.transform());
        caption.AddComponent<RectTransform>().Stretch();
        caption.AddComponent<Text>().SetText("Play");
        // The canvas and its children were made after the trail's frames, so this is the first
        // frame they go through.
        scene.Frame(1.0f / 60.0f);
    }

    // The world goes first so that the UI lands on top of it. The draw list is a member, which
    // lets a test look at what was collected after the draw.
    void Draw() {
        builder.Build(scene, screen, list);
        renderer->Draw(list);
        ui->Draw(scene, screen);
    }

    // Counts pixels from the bottom-left corner, as GL does, and scales the bytes to 0..1 so they
    // compare with the colours set above.
    glm::vec3 Pixel(glm::ivec2 at) {
        unsigned char rgb[3];
        // Nothing here swaps buffers, so the frame just drawn is still in the back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(at.x, at.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return glm::vec3(rgb[0], rgb[1], rgb[2]) / 255.0f;
    }

    // Goes through the main camera, so the same world point stays usable when a test changes the
    // projection. Needs the camera that SetUp tags.
    glm::ivec2 OnScreen(glm::vec3 world) {
        const Camera* camera = Camera::main();
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    Scene scene;
    FrameBuilder builder;
    DrawList list;

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::unique_ptr<FontAtlas> atlas;
    static inline std::unique_ptr<UiRenderer> ui;
};

TEST_F(RendererTest, DrawsTheDemoSceneAsAPlayerWouldSeeIt) {
    Demo();
    Draw();
    EXPECT_EQ(GlErrors::Take(), "");
    std::string error;
    TempFolder folder;
    EXPECT_TRUE(Screenshot::Save((folder / "render_demo.png").string(), screen, error)) << error;

    const glm::vec3 cell = Pixel(OnScreen({1.0f, 0.6f, 0.0f}));
    // Mint has 0.86 green against 0.36 red; asking for only 0.2 of that gap leaves room for
    // shading.
    EXPECT_GT(cell.y, cell.x + 0.2f) << "a mint cell";
    const glm::vec3 enemy = Pixel(OnScreen({-2.5f, 0.6f, 3.5f}));
    EXPECT_GT(enemy.x, enemy.y + 0.3f) << "a red enemy";
    const glm::vec3 ground = Pixel(OnScreen({-4.0f, 0, -1.0f}));
    // Light from the top-left: the shadow shows at the enemy's bottom-right.
    const glm::vec3 shaded = Pixel(OnScreen({-1.95f, 0, 2.95f}));
    // The shaded point is 0.55 right of and 0.55 nearer than the enemy's centre. It is compared
    // with lit ground as a ratio, so the exact brightness does not matter.
    EXPECT_LT(shaded.y, ground.y * 0.92f) << "the enemy's shadow";
    // The pebble's long half is 0.8, turned 30 degrees about Y. This point is 0.6 along it: 0.6
    // cos 30 = 0.52 in X and -0.6 sin 30 = -0.3 in Z.
    const glm::vec3 pebble = Pixel(OnScreen({3.2f + 0.6f * 0.866f, 0.3f, -1.5f - 0.6f * 0.5f}));
    EXPECT_NEAR(pebble.x, pebble.z, 0.15f) << "the grey pebble reaches along its long axis";
    // Pixel rows count from the bottom, so this is 60 pixels below the top, within the panel's 25
    // to 135.
    const glm::vec3 panel = Pixel({270, 960 - 60});
    EXPECT_LT(panel.x + panel.y, 0.5f) << "the navy panel";
}

TEST_F(RendererTest, AnOrthographicCameraSeesTheSameCells) {
    Demo();
    Camera* camera = Camera::main();
    // Only the projection changes; the camera keeps the place and pitch from SetUp.
    camera->orthographic = true;
    camera->orthographicSize = 6;
    Draw();
    EXPECT_EQ(GlErrors::Take(), "");
    const glm::vec3 cell = Pixel(OnScreen({1.0f, 0.6f, 0.0f}));
    EXPECT_GT(cell.y, cell.x + 0.2f) << "a mint cell";
    const glm::vec3 enemy = Pixel(OnScreen({-2.5f, 0.6f, 3.5f}));
    EXPECT_GT(enemy.x, enemy.y + 0.3f) << "a red enemy";
}

TEST_F(RendererTest, ImGuiPanelsDrawOverTheGame) {
    Demo();
    ImGuiLayer imgui(window->handle(), window->context());
    imgui.Draw();
    EXPECT_EQ(imgui.drawCalls(), 0) << "no panel, no work";
    imgui.AddPanel([] {
        // ImGui measures from the top-left: the panel covers x 0 to 300 and y 400 to 600, so its
        // centre is (150, 500), or row 960 - 500 for GL.
        ImGui::SetNextWindowPos({0, 400});
        ImGui::SetNextWindowSize({300, 200});
        ImGui::Begin("Developer");
        ImGui::Text("cheats");
        ImGui::End();
    });
    Draw();
    // Read between the two draws, so only the ImGui layer can account for a change at this pixel.
    const glm::vec3 before = Pixel({150, 960 - 500});
    imgui.Draw();
    EXPECT_EQ(GlErrors::Take(), "");
    EXPECT_GT(imgui.drawCalls(), 0);
    EXPECT_NE(Pixel({150, 960 - 500}), before);
}

TEST_F(RendererTest, ACanvasTrailIsDrawnWhereItsPointWentOnTheScreen) {
    // The build mode's drawing point: a child of a canvas, its trail kept in canvas units.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& dot = scene.CreateObject("Point", &canvasObject.transform());
    dot.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& trail = dot.AddComponent<TrailRenderer>();
    trail.space = &canvasObject.transform();
    // The 31 frames below take about half a second, so the first points are still alive when the
    // trail is drawn.
    trail.time = 5;
    trail.startWidth = trail.endWidth = 40;
    trail.startColor = trail.endColor = {1, 0, 1, 1};
    // Each step of 20 units is well past this distance, so no step is dropped as too short.
    trail.minVertexDistance = 1;
    for (int x = -300; x <= 300; x += 20) {
        dot.transform().SetLocalPosition({static_cast<float>(x), 200, 0});
        scene.Frame(1.0f / 60.0f);
    }
    Draw();
    EXPECT_EQ(GlErrors::Take(), "");
    EXPECT_TRUE(list.trails.empty()) << "not drawn as a ribbon in the world";
    // Canvas (x, 200) is pixel (270 + x / 2, 480 + 100) on a 540x960 screen.
    for (int x : {-250, 0, 250}) {
        const glm::vec3 c = Pixel({270 + x / 2, 580});
        EXPECT_GT(c.x, 0.9f) << x;
        EXPECT_LT(c.y, 0.1f) << x;
        EXPECT_GT(c.z, 0.9f) << x;
    }
    // Off the path the ground shows.
    EXPECT_LT(Pixel({270, 700}).x, 0.8f);
}

TEST_F(RendererTest, DrawCallsDoNotGrowWithTheNumberOfCells) {
    // In view, several cells to a place: what lies outside the view is not drawn at all.
    auto calls = [&](int cells) {
        // The cells share 8 by 10 places, x from -4 to 3 and z from -4 to 5. Every third is a box,
        // so even the first ten hold both kinds and the two counts compare the same mix.
        for (int i = 0; i < cells; ++i)
            Mesh(i % 3 ? MeshKind::Sphere : MeshKind::Box,
                 {static_cast<float>(i % 8) - 4, 0.5f, static_cast<float>(i / 8 % 10) - 4},
                 glm::vec3(0.8f), mint);
        Draw();
        EXPECT_EQ(GlErrors::Take(), "");
        return renderer->drawCalls() + ui->drawCalls();
    };
    const int few = calls(10);
    const int many = calls(990);
    EXPECT_EQ(few, many);
    EXPECT_LE(many, 4);
}

}  // namespace
}  // namespace cf
