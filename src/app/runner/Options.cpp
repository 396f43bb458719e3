/*
 * Turns the argument list into option fields in one pass from left to right, then checks the
 * combinations that cannot work together. Values are read strictly, and the first problem ends the
 * parse with a message, leaving the fields set so far as they are. The check of output paths is a
 * separate call, because it needs the folder the run will use, which the arguments alone may not
 * give. The help text is written by hand beside the parser, so a change to an option has to be
 * made in both.
 */
#include "app/runner/Options.h"

#include <charconv>
#include <utility>

#include "app/runner/OutputFile.h"

namespace cf {

namespace {

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading blank or plus sign, and a value too large for T. out may already hold 12 when "12x"
// fails, so it counts only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" fails because "480x2" is
// no number. Both limits are inclusive. A failure can leave width or height changed, as "800x9000"
// does, so the caller must give up then.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

}  // namespace

// A repeated option overwrites the earlier one, so the last wins. Parsing goes on after --help and
// --version, so a bad argument behind them is still an error.
bool Options::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands and moves i onto it, so the loop does not read it
        // again as an option. A leading dash is not refused, which lets "-" through as the value
        // of --script or --state. arg stays bound to the option itself, so later messages still
        // name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
            // The style is optional: a following option is not one.
            if (i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0) {
                // Any following word without a leading dash is taken as the style, so a misspelt
                // one is reported here. With none given, bot keeps its present value, Skilled by
                // default.
                const std::string& style = args[++i];
                if (style == "skilled") {
                    bot = BotStyle::Skilled;
                } else if (style == "novice") {
                    bot = BotStyle::Novice;
                } else {
                    error = "--autoplay plays as skilled or novice, not '" + style + "'";
                    return false;
                }
            }
        } else if (arg == "--debug") {
            debug = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (arg == "--lang") {
            if (!value(lang)) return false;
        } else if (arg == "--script") {
            if (!value(script)) return false;
        } else if (arg == "--state") {
            if (!value(state)) return false;
        } else if (arg == "--record") {
            if (!value(record)) return false;
        } else if (arg == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (arg == "--seed") {
            // The unsigned type makes "-1" fail in ParseNumber, so there is no range check here. 0
            // is a valid seed, distinct from no seed because the field is optional.
            uint64_t number = 0;
            if (!value(text)) return false;
            if (!ParseNumber(text, number)) {
                error = "--seed needs a whole number, not '" + text + "'";
                return false;
            }
            seed = number;
        } else if (arg == "--frames") {
            long number = 0;
            if (!value(text)) return false;
            // 0 frames is accepted; only negative counts are refused.
            if (!ParseNumber(text, number) || number < 0) {
                error = "--frames needs a whole number of frames, not '" + text + "'";
                return false;
            }
            frames = number;
        } else if (arg == "--location") {
            int number = 0;
            if (!value(text)) return false;
            if (!ParseNumber(text, number) || number < 0) {
                error = "--location needs a location index of 0 or more, not '" + text + "'";
                return false;
            }
            location = number;
        } else if (arg == "--deaths" || arg == "--fight-seconds" || arg == "--try-seconds") {
            // The three limits share one rule and differ only in the field that gets the number:
            // the conditional below yields the chosen member itself, so the assignment goes
            // straight into it.
            int number = 0;
            if (!value(text)) return false;
            if (!ParseNumber(text, number) || number < 1) {
                error = arg + " needs a whole number of 1 or more, not '" + text + "'";
                return false;
            }
            (arg == "--deaths"          ? deaths
             : arg == "--fight-seconds" ? fightSeconds
                                        : trySeconds) = number;
        } else if (arg == "--size") {
            if (!value(text)) return false;
            if (!ParseSize(text, width, height)) {
                error = "--size needs WIDTHxHEIGHT (64..8192), not '" + text + "'";
                return false;
            }
        } else {
            // Stray words end up here too: "--debug on" fails at "on", and "--seed=5" is unknown
            // because a value must be an argument of its own.
            error = "unknown option '" + arg + "' (try --help)";
            return false;
        }
    }
    // Checked after the loop so that the order does not matter: "--deaths 3 --autoplay" is as good
    // as the reverse. The limits are tested for being set, not for their number.
    if (!autoplay && (deaths || fightSeconds || trySeconds)) {
        error = "--deaths, --fight-seconds and --try-seconds are the bot's limits: add --autoplay";
        return false;
    }
    // The recorder listens to the window's events: headless there is nothing to record.
    if (headless && !record.empty()) {
        error = "--record needs a window; a headless run has no input to record";
        return false;
    }
    // Nothing is drawn headless: a screenshot would be no picture of the game at all.
    if (headless && !screenshot.empty()) {
        error = "--screenshot needs a window; a --headless run draws no frame to save";
        return false;
    }
    return true;
}

std::string Options::RefusedOutput(const std::string& folder) const {
    // Pairs each flag with a pointer to its field, so the message can name the option at fault. A
    // new option that writes a file needs an entry here to be checked.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--state", &state}, {"--record", &record}, {"--screenshot", &screenshot}};
    for (const auto& [flag, path] : outputs) {
        // An empty path means the option was not given, and "-" is not treated as a file, so
        // neither is put to the check.
        if (path->empty() || *path == "-") continue;
        // Tested against folder rather than the dataDir field, which is empty when --data-dir was
        // not given. The first refusal in the order of the table is the one returned.
        const std::string refusal = OutputFile::Refusal(*path, folder);
        if (!refusal.empty()) return std::string(flag) + ": " + refusal;
    }
    return "";
}

std::string Options::Usage() {
    // A raw string keeps line breaks and indentation exactly as typed, so the columns are lined up
    // by hand. Defaults named here, such as 60 frames, are not filled in by Parse: those fields
    // just stay unset.
    return R"(usage: cellforge [options]

  (no options)          play in a window (540x960)
  --headless            no window, no GPU, no audio device; every frame is 1/60 s
  --data-dir DIR        where the save database and the analytics log live
                        (window: the per-user folder; headless: kept in memory)
  --seed N              random seed (default: from the clock)
  --lang CODE           language of the translation table (default: the system's)
  --script FILE|-       play an input script
  --frames N            stop after N frames (headless without a script: 60)
  --autoplay [STYLE]    the built-in bot plays and prints a line for every finished
                        level; headless it plays after the script, up to --frames; in a
                        window it is an attract mode whose saves stay in memory unless
                        --data-dir names a folder. STYLE is who it plays as:
                          skilled  a practised player who kites (the default)
                          novice   a first-time player: reacts 250 ms late, never
                                   kites, goes for cores or wanders, takes the first
                                   upgrade offered
  --deaths N            the bot gives a location up on the result screen of its Nth
                        lost try there, and the run ends (tools/balance then plays the
                        next index)
  --fight-seconds S     ... or on the result screen of a lost try once its tries there
                        have fought S seconds of game time
  --try-seconds S       a try still on after S seconds of game time is lost: its line
                        says "timeout" and the run ends
  --location N          start at location index N, saved as if N levels were won
                        (tools/balance plays each index this way)
  --state FILE|-        write the game state as JSON when the run ends
  --record FILE         write the player's input as a replayable script
  --screenshot FILE     save a PNG of the last frame (window) before exiting
  --size WxH            window size
  --fullscreen          start in borderless full screen (F11 or Alt+Enter toggle it,
                        and the window remembers the choice)
  --debug               developer build behaviour (the developer panel opens with one tap
                        and the desktop shortcuts R, M, C, L, U, N, B work)
  --help, --version
)";
}

}  // namespace cf
