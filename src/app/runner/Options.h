#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cf {

// Which player the built-in bot plays as.
enum class BotStyle { Skilled, Novice };

// The command line of the cellforge executable, parsed once at start-up.
struct Options {
    bool headless = false;
    bool autoplay = false;
    BotStyle bot = BotStyle::Skilled;
    // When the bot gives a location up and the run ends (tools/balance's limits): on the result
    // screen of its deaths-th lost try there, or of a lost try once its tries there have fought
    // fightSeconds; a try still on after trySeconds of game time is lost at once.
    std::optional<int> deaths;
    std::optional<int> fightSeconds;
    std::optional<int> trySeconds;
    bool debug = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string dataDir;  // empty: the per-user folder (window) or memory (headless)
    std::optional<uint64_t> seed;
    std::string lang;  // --lang: the test language, used instead of the device's
    // Not a flag: the window app fills it in from the system's preferred languages.
    std::string deviceLanguage;
    std::string script;  // a file, or "-" for standard input
    std::optional<long> frames;
    // --location: start at this location index, saved as if that many levels had been won.
    std::optional<int> location;
    std::string state;  // a file, or "-" for standard output
    std::string record;
    std::string screenshot;
    int width = 540;
    int height = 960;

    // Parses argv; on a bad argument returns false and sets error to a readable reason.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    // Why an output the command line names must not be written (it is the saved progress in
    // dataDir, the folder the run will use), or empty.
    std::string RefusedOutput(const std::string& dataDir) const;
    static std::string Usage();
};

}  // namespace cf
