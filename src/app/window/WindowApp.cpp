#include "app/window/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/BrowserPage.h"
#endif

#include "app/runner/Autoplay.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/ScriptRecorder.h"
#include "app/runner/Session.h"
#include "app/window/AudioDevice.h"
#include "app/window/FramePacer.h"
#include "app/window/SdlHaptics.h"
#include "app/window/SdlInput.h"
#include "app/window/Window.h"
#include "content/ContentReader.h"
#include "content/GameScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/feedback/Audio.h"
#include "engine/feedback/Haptics.h"
#include "engine/input/Input.h"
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

namespace cf {

namespace {

constexpr int framesPerSecond = 60;
constexpr float fixedFrame = 1.0f / framesPerSecond;

// SDL's subsystems for the length of the run.
class SdlLibrary {
public:
    SdlLibrary() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw WindowError(std::string("no display available (") + SDL_GetError() +
                              "); to run without a window use --headless");
        // Finding no display, SDL falls back to drivers that show nothing: a game nobody can
        // see would run until killed. Only a run that asks for one (tests, recordings on a
        // server) gets it.
        const std::string driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            SDL_Quit();
            throw WindowError("no display available (SDL found only its invisible '" + driver +
                              "' driver); to run without a window use --headless");
        }
        // Without controller support the game plays on with the keys and the mouse.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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

// The first preferred language ("de" of de_DE), or empty when the system names none.
std::string PreferredLanguage() {
    std::string language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
    return language;
}

std::unique_ptr<ScriptRecorder> Recorder(const Options& options, glm::ivec2 size) {
    if (options.record.empty()) return nullptr;
    const std::string sizeText = std::to_string(size.x) + "x" + std::to_string(size.y);
    return std::make_unique<ScriptRecorder>(
        options.record,
        std::vector<std::string>{
            "cellforge " CELLFORGE_VERSION " input, recorded in a " + sizeText + " window",
            "replay: cellforge --headless --seed " + std::to_string(*options.seed) + " --size " +
                sizeText + " --script " + options.record,
            "saved progress is not part of the recording: replay from the same start"});
}

// The scene lays out for the drawable's pixels, which on a high-density screen are more than the
// window's points the launch size counts in.
Options AtDrawableSize(Options options, glm::ivec2 drawable) {
#ifdef __EMSCRIPTEN__
    // In the browser a script plays out before the page shows a frame: at the command line's
    // size, as headless, so both play the same game. The scene follows the canvas after it.
    if (!options.script.empty()) return options;
#endif
    options.width = drawable.x;
    options.height = drawable.y;
    return options;
}

// F11, or Alt+Enter as desktop games have it; a held key's repeats do not flicker the screen.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    const SDL_Keycode code = key.keysym.sym;
    return code == SDLK_F11 ||
           ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

bool IsPointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return true;
        default:
            return false;
    }
}

// What the window loop keeps between frames.
class Loop {
public:
    Loop(const Options& options, Window& window)
        : options(options),
          window(window),
          session(AtDrawableSize(options, window.drawableSize())),
          recorder(Recorder(options, window.drawableSize())),
          input(session.scene().system<Input>(), recorder.get()),
          atlas(CELLFORGE_FONT),
          ui(atlas),
          imgui(window.handle(), window.context()),
          cheats(session.scene()),
          pacer(framesPerSecond) {
        if (options.autoplay) bot = std::make_unique<Autoplay>(session, std::cout);
#ifdef NDEBUG
        checkGl = options.debug;
#else
        checkGl = true;
#endif
        session.scene().system<Audio>().SetOutput(audio.Output());
        session.scene().system<Haptics>().SetDevice(std::make_unique<SdlHaptics>());
        imgui.AddPanel([this] { cheats.Draw(); });
        if (options.fullscreen || Data::fullscreen()) window.SetFullscreen(true);
#ifdef __EMSCRIPTEN__
        BrowserPage::Attach(session);
#endif
    }
#ifdef __EMSCRIPTEN__
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    ~Loop() {
        BrowserPage::Detach();
    }
#endif

    int Run() {
        Start();
        while (Tick()) {
        }
        return Finish();
    }

    // Before the first frame: a script named on the command line plays out.
    void Start() {
        if (!options.script.empty()) status = std::max(status, PlayScript());
#ifdef __EMSCRIPTEN__
        BrowserPage::ScriptEnded(options.script.empty() ? nullptr : &session, status);
#endif
    }

    // One pass of the window loop; false once the run is over.
    bool Tick() {
        if (!running || (options.frames && session.frames() >= *options.frames)) return false;
        PollEvents();
        if (!running) return false;
        if (paused()) {
            // Nothing advances while the player is away; wake for events only. The browser
            // calls again at its next animation frame by itself.
#ifndef __EMSCRIPTEN__
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            pacer.Reset();
            return true;
        }
        Step();
        Present();
        return true;
    }

    long frames() const {
        return session.frames();
    }

    // After the last frame; the exit status.
    int Finish() {
        if (!shot && !options.screenshot.empty()) {
            // Closed from outside: the back buffer is gone after the last swap; draw it again.
            DrawFrame();
            if (!TakeScreenshot()) status = 1;
        }
        if (std::string error; recorder && !recorder->Finish(error)) {
            std::cerr << "cellforge: the recording is incomplete: " << error << std::endl;
            status = 1;
        }
        if (!options.state.empty()) ScriptPlayer(session, -1).WriteState(options.state);
        return status;
    }

private:
    // A script runs its own frames at 1/60 s each; every one is shown as it goes. After the
    // script the window stays open for play unless --frames ends the run.
    int PlayScript() {
        ScriptPlayer player(session, options.frames ? *options.frames : -1);
        session.SetAfterStep([this, &player] {
            PollEvents();
            if (!running) player.Stop();
#ifdef __EMSCRIPTEN__
            // The scripted scene keeps the command line's size, as headless: the script's
            // pixels are that screen's.
            const double began = emscripten_get_now();
            Present();
            BrowserPage::FrameShown(session.frames(), emscripten_get_now() - began);
            // A frame shows only once control is back with the browser.
            BrowserPage::AwaitNextFrame();
#else
            FollowDrawable();
            Present();
#endif
        });
        int result = 0;
        try {
            result = player.Run(Script::Load(options.script));
        } catch (const ScriptError& error) {
            std::cerr << "cellforge: " << error.what() << std::endl;
            result = 2;
            running = false;
        }
        session.SetAfterStep(nullptr);
        return result;
    }

    void Present() {
        DrawFrame();
        const bool last = !running || (options.frames && session.frames() >= *options.frames);
        if (last && !shot && !TakeScreenshot()) status = 1;
        window.Swap();
        // The browser paces the frames itself, and shows each when its callback returns.
#ifndef __EMSCRIPTEN__
        pacer.Wait();
#endif
    }

    bool paused() const {
        return minimised || !focused;
    }

    void Step() {
        const float real = pacer.BeginFrame();
        FollowDrawable();
        cheats.Apply();
        if (bot) bot->Tick();
        if (bot && bot->done()) running = false;
        // A recording replays headless at exactly 1/60 s a frame: record at that pace too.
        session.Step(recorder ? fixedFrame : real);
        if (recorder) recorder->EndFrame();
    }

    // The window may be resized, or moved to a screen of another density, at any frame.
    void FollowDrawable() {
        const glm::ivec2 size = window.drawableSize();
        session.scene().system<Input>().SetScreenSize(size.x, size.y);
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
                case SDL_KEYDOWN:
                    if (options.debug && event.key.keysym.sym == SDLK_F5) {
                        if (!event.key.repeat) ReloadContent();
                        break;
                    }
                    // Alt+Enter is not also an Enter that plays or presses the focused button.
                    if (IsFullscreenToggle(event.key)) {
                        ToggleFullscreen();
                        break;
                    }
                    input.Handle(event, window.drawableSize(), window.windowSize());
                    break;
                default:
                    // The bot has the pointer in attract mode; keys (and closing) stay the
                    // player's.
                    if (bot && IsPointer(event)) break;
                    input.Handle(event, window.drawableSize(), window.windowSize());
                    break;
            }
        }
    }

    // The player's choice outlives the run, as the other settings do.
    void ToggleFullscreen() {
        const bool on = !window.fullscreen();
        window.SetFullscreen(on);
        Data::SetFullscreen(on);
    }

    // A developer tunes the content tables while playing: the level restarts on the new values,
    // or, when a table is broken, the game goes on as it was and says why.
    void ReloadContent() {
        try {
            GameScene::Reload();
            std::cerr << "cellforge: content reloaded; the level starts again" << std::endl;
        } catch (const ContentError& error) {
            std::cerr << "cellforge: content not reloaded: " << error.what() << std::endl;
        } catch (const AssetsError& error) {
            std::cerr << "cellforge: content not reloaded: " << error.what() << std::endl;
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& event) {
        const bool wasPaused = paused();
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
#ifdef __EMSCRIPTEN__
            // The tab was hidden (another tab, the phone's home screen, a locked screen).
            case SDL_WINDOWEVENT_HIDDEN:
                minimised = true;
                break;
#endif
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised = false;
                break;
            default:
                break;
        }
        if (paused() == wasPaused) return;
        audio.SetPaused(paused());
        if (paused()) input.ReleaseAll();
#ifdef __EMSCRIPTEN__
        // A hidden tab gets no animation frames at all: its hiding and showing arrive together
        // when it is shown again, and the time away must not reach the game as one long frame.
        if (!paused()) pacer.Reset();
#endif
    }

    void DrawFrame() {
        const glm::ivec2 size = window.drawableSize();
        builder.Build(session.scene(), size, list);
        renderer.Draw(list);
        ui.Draw(session.scene(), size);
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
    // Before the session: the scene's sound and haptics hold on to them.
    AudioDevice audio;
    Session session;
    // After the session: a start-up that fails leaves an earlier recording as it was.
    std::unique_ptr<ScriptRecorder> recorder;
    SdlInput input;
    Renderer renderer;
    FontAtlas atlas;
    UiRenderer ui;
    ImGuiLayer imgui;
    CheatsPanel cheats;
    FrameBuilder builder;
    DrawList list;
    FramePacer pacer;
    std::unique_ptr<Autoplay> bot;
    bool running = true;
    bool focused = true;
    bool minimised = false;
    bool checkGl = false;
    bool shot = false;
    int status = 0;
};

#ifdef __EMSCRIPTEN__
// The game in the page: the browser calls Frame at each animation frame, and the run lives on
// the heap between them until the loop ends it.
class PageRun {
public:
    PageRun(std::unique_ptr<SdlLibrary> sdl, const Options& launch)
        : sdl(std::move(sdl)),
          options(launch),
          window("Cellforge", options.width, options.height),
          loop(options, window) {}

    static void Begin(std::unique_ptr<PageRun> run) {
        // An error before the first frame is reported by the caller, as on the desktop; the
        // page only hears that the run is over.
        try {
            run->loop.Start();
        } catch (...) {
            run.reset();
            BrowserPage::Ended(1);
            throw;
        }
        emscripten_set_main_loop_arg(&PageRun::Frame, run.release(), 0, 0);
    }

private:
    static void Frame(void* self) {
        auto* run = static_cast<PageRun*>(self);
        int status = 1;
        try {
            const double began = emscripten_get_now();
            const long before = run->loop.frames();
            if (run->loop.Tick()) {
                if (run->loop.frames() != before)
                    BrowserPage::FrameShown(run->loop.frames(), emscripten_get_now() - began);
                return;
            }
            status = run->loop.Finish();
        } catch (const std::exception& error) {
            std::cerr << "cellforge: " << error.what() << std::endl;
        } catch (...) {
            std::cerr << "cellforge: the game stopped on an unknown error" << std::endl;
        }
        emscripten_cancel_main_loop();
        delete run;
        BrowserPage::Ended(status);
    }

    std::unique_ptr<SdlLibrary> sdl;
    Options options;
    Window window;
    Loop loop;
};
#endif

}  // namespace

int WindowApp::Run(const Options& launch) {
    try {
        auto sdl = std::make_unique<SdlLibrary>();
        Options options = launch;
        // Attract mode plays from a fresh start in memory: the bot must not spend the player's
        // money or redraw the player's body.
        if (!launch.autoplay) options.dataDir = DataFolder(launch);
        if (const std::string refusal = options.RefusedOutput(options.dataDir); !refusal.empty()) {
            std::cerr << "cellforge: " << refusal << std::endl;
            return 2;
        }
        options.deviceLanguage = PreferredLanguage();
        // A recording names its seed so the replay meets the same game.
        if (!options.record.empty() && !options.seed)
            options.seed =
                static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
#ifdef __EMSCRIPTEN__
        // Returns at once; the page goes on calling the loop.
        PageRun::Begin(std::make_unique<PageRun>(std::move(sdl), options));
        return 0;
#else
        Window window("Cellforge", options.width, options.height);
        Loop loop(options, window);
        return loop.Run();
#endif
    } catch (const std::exception& error) {
        std::cerr << "cellforge: " << error.what() << std::endl;
        return 1;
    } catch (...) {
        std::cerr << "cellforge: the game stopped on an unknown error" << std::endl;
        return 1;
    }
}

}  // namespace cf
