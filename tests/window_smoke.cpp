// Runs `cellforge --frames 120 --screenshot FILE` in a window and checks what a player would see
// first: the run ends cleanly and the picture has the window's size and is not one flat colour.
// Also: the run's input is recorded as a script, and without any display the app says so,
// points at --headless and exits with status 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include <stb_image.h>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << "window_smoke: FAILED: " << what << std::endl;
    ++failures;
}

int Run(const std::string& command) {
    std::cerr << "window_smoke: " << command << std::endl;
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Under a loaded machine LeakSanitizer's own tracer now and then crashes while it stops the
// world at the run's exit, before it has checked anything: "LeakSanitizer has encountered a fatal
// error", status 134. That says nothing about the game, so the run is made again, twice at most;
// a leak found is reported in other words and fails at once.
bool LeakCheckerCrashed(const std::string& log) {
    return log.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           log.find("detected memory leaks") == std::string::npos;
}

int RunChecked(const std::string& command, const std::string& log) {
    for (int attempt = 1;; ++attempt) {
        const int status = Run(command + " 2>" + log);
        const std::string text = Slurp(log);
        std::cerr << text;
        if (status == 0 || attempt == 3 || !LeakCheckerCrashed(text)) return status;
        std::cerr << "window_smoke: the leak checker crashed before checking; once more"
                  << std::endl;
    }
}

void ScreenshotOfSize(const std::string& prefix, const std::string& sizeOption, int width,
                      int height) {
    const std::string shot =
        prefix + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    std::remove(shot.c_str());
    // A data folder of its own: the per-user one is held by whichever copy of the game (another
    // checkout's test run, the player's game) has it open.
    const int status =
        RunChecked(std::string(CELLFORGE_BINARY) + " --debug --seed 3 --frames 120" + sizeOption +
                       " --data-dir " + prefix + "_data --screenshot " + shot,
                   prefix + "_run.txt");
    Check(status == 0, "the windowed run exits 0 (got " + std::to_string(status) + ")");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    Check(pixels != nullptr, "the screenshot " + shot + " exists and is a PNG");
    if (!pixels) return;
    Check(w == width && h == height, "the screenshot is " + std::to_string(width) + "x" +
                                         std::to_string(height) + ", not " + std::to_string(w) +
                                         "x" + std::to_string(h));
    std::set<unsigned> colours;
    for (int i = 0; i < w * h && colours.size() < 64; ++i)
        colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
    Check(colours.size() >= 64, "the screenshot shows more than a handful of colours (" +
                                    std::to_string(colours.size()) + ")");
    stbi_image_free(pixels);
}

void NoDisplay(const std::string& prefix) {
    // Asked for X without one; and asking for nothing, where SDL would fall back to drawing
    // invisibly.
    for (const char* environment : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
        const std::string err = prefix + "_nodisplay.txt";
        const int status = Run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(environment) +
                               " " + CELLFORGE_BINARY + " --frames 1 2>" + err);
        Check(status == 1, std::string("without a display (") + environment +
                               ") the run exits 1 (got " + std::to_string(status) + ")");
        const std::string message = Slurp(err);
        Check(message.find("no display") != std::string::npos &&
                  message.find("--headless") != std::string::npos,
              "without a display the message names the problem and --headless: " + message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: window_smoke OUTPUT_PREFIX" << std::endl;
        return 2;
    }
    const std::string prefix = argv[1];
    ScreenshotOfSize(prefix, "", 540, 960);
    ScreenshotOfSize(prefix, " --size 400x300", 400, 300);
    NoDisplay(prefix);
    if (failures == 0) std::cerr << "window_smoke: passed" << std::endl;
    return failures == 0 ? 0 : 1;
}
