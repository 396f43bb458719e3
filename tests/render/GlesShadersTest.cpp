// The shaders are written for phones too: they must compile and link in an OpenGL ES 3.0
// context, which Mesa's software driver offers as well.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/window/Window.h"
#include "render/FontAtlas.h"
#include "render/GlErrors.h"
#include "render/ImGuiLayer.h"
#include "render/Renderer.h"
#include "render/UiRenderer.h"

namespace cf {
namespace {

TEST(GlesShaders, EveryPassBuildsInAnEs3Context) {
    // SDL picks its video driver inside SDL_Init, so the hint has to be set before it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and the context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The skip leaves the test at once, so the window and SDL are released here first.
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
    }
    Window::PinGlDriver();
    // Were this a desktop context, the shaders would build under desktop rules and the test would
    // prove nothing about ES.
    ASSERT_FALSE(epoxy_is_desktop_gl());
    {
        // The objects die at the end of this block, while the context they were built in still
        // exists.
        EXPECT_NO_THROW({
            Renderer renderer;
            FontAtlas atlas(CELLFORGE_FONT);
            UiRenderer ui(atlas);
            ImGuiLayer imgui(window, context);
        });
        EXPECT_EQ(GlErrors::Take(), "");
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
}  // namespace cf
