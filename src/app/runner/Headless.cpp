#include "app/runner/Headless.h"

#include <exception>
#include <iostream>

#include "app/runner/Autoplay.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "content/ContentReader.h"
#include "engine/core/Assets.h"
#include "engine/store/Store.h"

namespace cf {

namespace {

// Without a script or a frame count a headless run still shows one second of the game.
constexpr long defaultFrames = 60;

}  // namespace

int Headless::Run(const Options& options) {
    if (const std::string refusal = options.RefusedOutput(options.dataDir); !refusal.empty()) {
        std::cerr << "cellforge: " << refusal << std::endl;
        return 2;
    }
    try {
        Session session(options);
        const long limit = options.frames ? *options.frames : -1;
        ScriptPlayer player(session, limit);
        int status = 0;
        if (!options.script.empty()) status = player.Run(Script::Load(options.script));
        const long total =
            options.frames ? *options.frames : (options.script.empty() ? defaultFrames : 0);
        if (options.autoplay) {
            // The bot takes over where the script ends, with the pointer as the script left it.
            Autoplay bot(session, std::cout);
            while (session.frames() < total) {
                bot.Tick();
                if (bot.done()) break;
                session.Step();
            }
        } else {
            player.RunFrames(total - session.frames());
        }
        if (!options.state.empty()) player.WriteState(options.state);
        return status;
    } catch (const ScriptError& error) {
        std::cerr << "cellforge: " << error.what() << std::endl;
        return 2;
    } catch (const StoreError& error) {
        std::cerr << "cellforge: cannot keep saved progress: " << error.what() << std::endl;
        return 1;
    } catch (const AssetsError& error) {
        std::cerr << "cellforge: " << error.what() << std::endl;
        return 1;
    } catch (const ContentError& error) {
        std::cerr << "cellforge: bad content: " << error.what() << std::endl;
        return 1;
    } catch (const std::exception& error) {
        // Whatever else stops a run is still reported as this game's error, never an abort.
        std::cerr << "cellforge: " << error.what() << std::endl;
        return 1;
    } catch (...) {
        std::cerr << "cellforge: the run stopped on an unknown error" << std::endl;
        return 1;
    }
}

}  // namespace cf
