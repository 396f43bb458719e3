#include "app/window/WindowApp.h"

#include <iostream>
#include <string>

#include <SDL.h>

#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "app/window/FramePacer.h"
#include "app/window/Window.h"
#include "render/DrawList.h"
#include "render/FrameBuilder.h"
#include "render/GlErrors.h"
#include "render/ImGuiLayer.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace cf {

namespace {

constexpr int framesPerSecond = 60;

// SDL's subsystems for the length of the run.
class SdlLibrary {
public:
    SdlLibrary() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw WindowError(std::string("no display available (") + SDL_GetError() +
                              "); to run without a window use --headless");
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() { SDL_Quit(); }
};

// The per-user folder SDL picks (and creates), unless --data-dir names one.
std::string DataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    char* path = SDL_GetPrefPath("cellforge", "cellforge");
    if (!path)
        throw WindowError(std::string("cannot create the data folder (") + SDL_GetError() +
                          "); name a writable one with --data-dir");
    std::string folder(path);
    SDL_free(path);
    return folder;
}

// The first preferred language ("de" of de_DE), or empty for the translation table's own.
std::string PreferredLanguage(const Options& options) {
    if (!options.lang.empty()) return options.lang;
    std::string language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
    return language;
}

// What the window loop keeps between frames.
class Loop {
public:
    Loop(const Options& options, Window& window)
        : options(options),
          window(window),
          session(options),
          imgui(window.handle(), window.context()),
          pacer(framesPerSecond) {
#ifdef NDEBUG
        checkGl = options.debug;
#else
        checkGl = true;
#endif
    }

    int Run() {
        while (running) {
            PollEvents();
            if (!running) break;
            if (paused()) {
                // Nothing advances while the player is away; wake for events only.
                SDL_WaitEventTimeout(nullptr, 100);
                pacer.Reset();
                continue;
            }
            const float dt = pacer.BeginFrame();
            session.Step(dt);
            DrawFrame();
            if (options.frames && session.frames() >= *options.frames) running = false;
            if (!running && !TakeScreenshot()) status = 1;
            window.Swap();
            pacer.Wait();
        }
        if (!shot && !options.screenshot.empty()) {
            // Closed from outside: the back buffer is gone after the last swap; draw it again.
            DrawFrame();
            if (!TakeScreenshot()) status = 1;
        }
        if (!options.state.empty()) ScriptPlayer(session, -1).WriteState(options.state);
        return status;
    }

private:
    bool paused() const {
        return minimised || !focused;
    }

    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (imgui.ProcessEvent(event)) continue;
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(event.window);
                    break;
                default:
                    break;
            }
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised = false;
                break;
            default:
                break;
        }
    }

    void DrawFrame() {
        const glm::ivec2 size = window.drawableSize();
        builder.Build(session.scene(), size, list);
        renderer.Draw(list);
        imgui.Draw();
        if (checkGl) {
            const std::string errors = GlErrors::Take();
            if (!errors.empty()) {
                std::cerr << "cellforge: " << errors << " in frame " << session.frames()
                          << std::endl;
                status = 1;
            }
        }
    }

    bool TakeScreenshot() {
        shot = true;
        if (options.screenshot.empty()) return true;
        std::string error;
        if (Screenshot::Save(options.screenshot, window.drawableSize(), error)) return true;
        std::cerr << "cellforge: " << error << std::endl;
        return false;
    }

    const Options& options;
    Window& window;
    Session session;
    Renderer renderer;
    ImGuiLayer imgui;
    FrameBuilder builder;
    DrawList list;
    FramePacer pacer;
    bool running = true;
    bool focused = true;
    bool minimised = false;
    bool checkGl = false;
    bool shot = false;
    int status = 0;
};

}  // namespace

int WindowApp::Run(const Options& launch) {
    try {
        SdlLibrary sdl;
        Options options = launch;
        options.dataDir = DataFolder(launch);
        options.lang = PreferredLanguage(launch);
        Window window("Cellforge", options.width, options.height);
        Loop loop(options, window);
        return loop.Run();
    } catch (const std::exception& error) {
        std::cerr << "cellforge: " << error.what() << std::endl;
        return 1;
    }
}

}  // namespace cf
