#include "app/window/Window.h"

#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace cf {

#if defined(__SANITIZE_ADDRESS__)
void Window::PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void Window::PinGlDriver() {}
#endif

}  // namespace cf

namespace cf {

Window::Window(const std::string& title, int width, int height) {
    if (!Open(title, width, height))
        throw WindowError(std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, glContext);
    PinGlDriver();
#ifndef __EMSCRIPTEN__
    // Swap with the display only where it refreshes at the game's 60 Hz; elsewhere the pacer
    // alone keeps time (a 144 Hz screen would otherwise run the game at 144 frames a second).
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate == 60)
        synced = SDL_GL_SetSwapInterval(1) == 0;
    if (!synced) SDL_GL_SetSwapInterval(0);
#else
    // The browser shows each frame at its next animation frame, whatever the screen's rate.
    synced = true;
#endif
}

Window::~Window() {
    if (glContext) SDL_GL_DeleteContext(glContext);
    if (window) SDL_DestroyWindow(window);
}

bool Window::Open(const std::string& title, int width, int height) {
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is GLES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The renderer borrows the alpha channel for blob shadows.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::cerr << "cellforge: cannot switch full screen: " << SDL_GetError() << std::endl;
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

}  // namespace cf
