#pragma once

#include <stdexcept>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace cf {

// Why the window could not open; the app prints it and exits with status 1.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The SDL window and its OpenGL 3.3 core context. No multisampling: on software GL it costs four
// times the fragment work, and the cells, the most visible edges, antialias themselves.
// SDL's video subsystem must be initialised for its whole life.
class Window {
public:
    Window(const std::string& title, int width, int height);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* handle() const { return window; }
    SDL_GLContext context() const { return glContext; }
    // In pixels, which differs from the window's size in points on high-density screens.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Whether the swap waits for the display (then the pacer only guards against fast screens).
    bool vsync() const { return synced; }
    // Borderless full screen at the desktop's resolution, or back to the window.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    void Swap() const { SDL_GL_SwapWindow(window); }

    // LeakSanitizer looks at exit, after SDL has unloaded the GL driver: memory the driver keeps
    // for its life then looks leaked, from "<unknown module>". With a sanitizer this keeps every
    // library loaded so far in memory, which leaves that memory reachable and the report ours;
    // otherwise it does nothing. Call it once a context is current.
    static void PinGlDriver();

private:
    bool Open(const std::string& title, int width, int height);

    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    bool synced = false;
};

}  // namespace cf
