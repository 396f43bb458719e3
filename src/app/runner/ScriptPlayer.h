#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/Script.h"

namespace cf {

class Session;

// Plays an input script against a session. Input commands set what the next frames see; `frames`
// and `wait` run frames; the other commands run the frames they need themselves. A failed `expect`
// or `until` is reported and the script goes on; the run then exits with status 1.
class ScriptPlayer {
public:
    using Handler = std::function<void(ScriptPlayer&, const Script::Line&)>;

    // The most frames one command may run: a day of play at 60 frames a second. A longer wait is a
    // typo (1e16 would run for ever), not a test.
    static constexpr long maxFrames = 24L * 60 * 60 * 60;

    ScriptPlayer(Session& session, long frameLimit);

    // Returns 0, or 1 when an expectation failed. Throws ScriptError on a malformed line.
    int Run(const Script& script);
    // Runs n frames, stopping early at the run's frame limit.
    void RunFrames(long n);
    bool limitReached() const;
    // Ends the run after the current frame (the window was closed under a running script).
    void Stop() { stopped = true; }
    Session& session() { return game; }
    const std::string& file() const { return current; }

    void Add(const std::string& command, Handler handler);

    // Helpers for command handlers.
    [[noreturn]] void Fail(const Script::Line& line, const std::string& reason) const;
    void ExpectArgs(const Script::Line& line, size_t count, const std::string& usage) const;
    // A finite number a float can hold; anything else (NaN, infinities, 1e300) is a script error.
    double Number(const Script::Line& line, const std::string& text) const;
    // A whole number from 0 to most.
    long WholeNumber(const Script::Line& line, const std::string& text,
                     long most = maxFrames) const;
    // A duration in seconds as the frames it runs: 0 up to maxFrames.
    long Seconds(const Script::Line& line, const std::string& text) const;
    // Writes the state to a file (whole or not at all) or "-" for standard output. Throws
    // ScriptError at lineNumber (0: the command line) when it cannot, or when target is the
    // saved progress itself.
    void WriteState(const std::string& target, int lineNumber = 0) const;

    // Looks a dotted path up in a state ("player.level", "analytics.0.id"); null if absent.
    static const nlohmann::ordered_json* Find(const nlohmann::ordered_json& state,
                                              const std::string& path);
    // Compares found with the script's text value under op (== != < <= > >=).
    static bool Compare(const nlohmann::ordered_json* found, const std::string& op,
                        const std::string& value);

private:
    void Frames(const Script::Line& line);
    void Wait(const Script::Line& line);
    void State(const Script::Line& line);
    void Expect(const Script::Line& line);
    void Until(const Script::Line& line);
    void ReportFailure(const Script::Line& line, const std::string& path,
                       const nlohmann::ordered_json* found);

    Session& game;
    long frameLimit;  // < 0: none
    std::map<std::string, Handler> commands;
    std::string current;
    int status = 0;
    bool stopped = false;
};

}  // namespace cf
