#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "app/window/SdlInput.h"
#include "app/window/Window.h"
#include "content/CreatureTemplates.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "flow/Game.h"
#include "interface/Scheme.h"

namespace cf {
namespace {

SDL_Event Mouse(Uint32 type, glm::ivec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = at.x;
        event.motion.y = at.y;
    } else {
        event.button.x = at.x;
        event.button.y = at.y;
        event.button.button = SDL_BUTTON_LEFT;
    }
    return event;
}

// A real window (run under Xvfb: the test `window.resized`), resized once the build mode is
// open; the mouse clicks beside the creature, in the window's own points as SDL reports them,
// and the cell lands under it.
TEST(ResizedWindow, ACellDrawnWithTheMouseLandsUnderThePointer) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    {
        Window window("Cellforge", 540, 960);
        Options options;
        options.seed = 1;
        options.width = window.drawableSize().x;
        options.height = window.drawableSize().y;
        Session session(options);
        SdlInput input(session.scene().system<Input>(), nullptr);
        // As the window's loop does: events first, then the screen as the drawable is now.
        auto frame = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            const glm::ivec2 size = window.drawableSize();
            session.scene().system<Input>().SetScreenSize(size.x, size.y);
            session.Step();
        };
        const Scheme* scheme = Game::active()->scheme;
        for (int i = 0; i < 300 && !scheme->enabled(); ++i)
            frame();
        ASSERT_TRUE(scheme->enabled());

        const glm::ivec2 resized(900, 700);
        SDL_SetWindowSize(window.handle(), resized.x, resized.y);
        for (int i = 0; i < 120 && window.windowSize() != resized; ++i)
            frame();
        ASSERT_EQ(window.windowSize(), resized);
        frame();

        // Two cells from the creature at 60 degrees: a grid cell, within reach.
        const float d = 2 * CreatureTemplates::cellSpacing;
        const glm::vec3 place(d * 0.5f, 0, d * std::sqrt(3.0f) * 0.5f);
        const glm::ivec2 drawable = window.drawableSize();
        const glm::vec2 pixel(Camera::main()->WorldToScreenPoint(place));
        const glm::vec2 perPoint = glm::vec2(drawable) / glm::vec2(window.windowSize());
        const glm::ivec2 at(std::lround(pixel.x / perPoint.x),
                            std::lround((static_cast<float>(drawable.y) - pixel.y) / perPoint.y));
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}) {
            input.Handle(Mouse(type, at), drawable, window.windowSize());
            frame();
            frame();
        }
        ASSERT_EQ(scheme->points.size(), 1u);
        EXPECT_LT(glm::distance(scheme->points[0], place), 1e-3f);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace cf
