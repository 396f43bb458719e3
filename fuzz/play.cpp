#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "engine/core/JsonText.h"

// A script is played on the real headless scene, the way --script plays it: every command with
// any arguments must end in a played frame or a ScriptError, and the state it leaves must render.
// Building a scene costs more than playing a short script, so one session serves many inputs, each
// within a few frames; it starts again every so often so that no run drifts far from the start. A
// finding that needs the inputs before it shows again with -runs over the corpus in order.
namespace {

// Frames one input may run: enough for a press and a draw.
constexpr long framesPerInput = 8;
// Inputs one session plays before a fresh one.
constexpr int inputsPerSession = 2000;

cf::Session& CurrentSession() {
    // Never destroyed: at exit the engine's own statics may be gone before it.
    static cf::Session* session = nullptr;
    static int played = 0;
    if (!session || ++played > inputsPerSession) {
        delete session;
        cf::Options options;
        options.headless = true;
        options.seed = 1;
        options.debug = true;  // the developer panel opens with one press, as in a developer's run
        session = new cf::Session(options);
        played = 0;
    }
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cf::Session& session = CurrentSession();
    const long before = session.frames();
    cf::ScriptPlayer player(session, session.frames() + framesPerInput);
    // `state FILE` would write wherever the input says: render the state instead.
    player.Add("state", [](cf::ScriptPlayer& p, const cf::Script::Line&) {
        cf::JsonText::Of(p.session().State(), 2);
    });
    try {
        player.Run(cf::Script::Parse(text, "fuzz.script"));
    } catch (const cf::ScriptError&) {
        // A malformed line is the player's error, reported at its line: what must happen.
    }
    // Only a frame changes what the state shows; rendering it after a script that stopped at its
    // first line would spend most of the run on the same text.
    if (session.frames() != before) cf::JsonText::Of(session.State());
    return 0;
}
