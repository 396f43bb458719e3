// The developer panel drawn by the tools layer over the real game scene on SDL's offscreen
// driver; saved as cheats_panel.png in the test's temp folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "../support/TempFolder.h"
#include "app/window/Window.h"
#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "flow/Data.h"
#include "render/CheatsPanel.h"
#include "render/DrawList.h"
#include "render/FontAtlas.h"
#include "render/FrameBuilder.h"
#include "render/GlErrors.h"
#include "render/ImGuiLayer.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"
#include "services/Analytics.h"
#include "services/Cheats.h"

namespace cf {
namespace {

// One size for the window, the input's screen, the drawing and the screenshot, so a control's
// screen centre can be handed to Pixel as a pixel position without scaling.
constexpr glm::ivec2 screen{540, 960};

class CheatsPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver during SDL_Init, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = std::make_unique<Window>("cheats test", screen.x, screen.y);
    }
    static void TearDownTestSuite() {
        // The window goes while SDL is still up, since SDL_Quit shuts down the video system it
        // lives in.
        window.reset();
        SDL_Quit();
    }

    void SetUp() override {
        // Data and Analytics are static, so what an earlier test left in them would otherwise
        // reach this scene.
        Data::Reset();
        Analytics::Reset();
        scene = std::make_unique<Scene>(1);
        scene->system<Input>().SetScreenSize(screen.x, screen.y);
        GameScene::Build(*scene);
        // One second of play, 60 frames of 1/60 s, before anything is looked up or drawn.
        for (int i = 0; i < 60; ++i)
            scene->Frame(1.0f / 60.0f);
        cheats = scene->FindObjectOfType<Cheats>(true);
        renderer = std::make_unique<Renderer>();
        atlas = std::make_unique<FontAtlas>(CELLFORGE_FONT);
        ui = std::make_unique<UiRenderer>(*atlas);
        imgui = std::make_unique<ImGuiLayer>(window->handle(), window->context());
        panel = std::make_unique<CheatsPanel>(*scene);
        // The lambda reads the panel member at each draw, so the panel must exist whenever the
        // layer draws.
        imgui->AddPanel([this] { panel->Draw(); });
    }
    // Users go before what they were built on: the panel before the scene, the UI renderer before
    // its atlas. The window and its GL context stay until the whole suite ends.
    void TearDown() override {
        panel.reset();
        imgui.reset();
        ui.reset();
        atlas.reset();
        renderer.reset();
        scene.reset();
    }

    // The tools layer is drawn last, which puts it over the game's own UI. Nothing swaps the
    // buffers, so the finished picture stays in the back buffer for Pixel.
    void Draw() {
        builder.Build(*scene, screen, list);
        renderer->Draw(list);
        ui->Draw(*scene, screen);
        imgui->Draw();
    }
    // One RGB pixel fills exactly the three bytes, and 51 becomes 0.2. OpenGL counts y from the
    // bottom, and the position is passed on unflipped.
    glm::vec3 Pixel(glm::vec2 at) {
        unsigned char rgb[3];
        glReadBuffer(GL_BACK);
        glReadPixels(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     rgb);
        return glm::vec3(rgb[0], rgb[1], rgb[2]) / 255.0f;
    }

    std::unique_ptr<Scene> scene;
    Cheats* cheats = nullptr;
    FrameBuilder builder;
    DrawList list;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontAtlas> atlas;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<ImGuiLayer> imgui;
    std::unique_ptr<CheatsPanel> panel;

    static inline std::unique_ptr<Window> window;
};

TEST_F(CheatsPanelTest, ThePanelIsDrawnOverItsButtonsOnlyWhileOpen) {
    ASSERT_NE(cheats, nullptr);
    Draw();
    EXPECT_EQ(imgui->drawCalls(), 0) << "closed: nothing drawn";
    const Selectable* money = nullptr;
    cheats->debugBuild = true;
    cheats->Show();
    scene->Frame(1.0f / 60.0f);
    money = scene->system<EventSystem>().FindControl("cheats.Money.1000");
    ASSERT_NE(money, nullptr);
    // The centre is taken while the panel is open; hiding it then gives the same spot's colour
    // without the panel, to compare with below.
    const glm::vec2 centre = money->ScreenCenter();
    cheats->Hide();
    scene->Frame(1.0f / 60.0f);
    Draw();
    const glm::vec3 closed = Pixel(centre);

    cheats->Show();
    scene->Frame(1.0f / 60.0f);
    Draw();
    EXPECT_EQ(GlErrors::Take(), "");
    EXPECT_GT(imgui->drawCalls(), 0);
    EXPECT_NE(Pixel(centre), closed) << "a tools button where the retained one lies";
    std::string error;
    TempFolder folder;
    EXPECT_TRUE(Screenshot::Save((folder / "cheats_panel.png").string(), screen, error)) << error;
}

}  // namespace
}  // namespace cf
