/*
 * Maps command words to handlers and runs a script's lines in order, handing each line to its
 * handler. Malformed input leaves through Fail as a ScriptError and ends the run, whereas an unmet
 * expectation goes through ReportFailure, which only sets the status that Run returns. Expect and
 * Until take a JSON snapshot from the session, look a path up in it with Find and judge the result
 * with Compare. Waiting is counted in frames, 60 to the second, and the frame limit is checked
 * before each step.
 */
#include "app/runner/ScriptPlayer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/runner/DrawCommand.h"
#include "app/runner/InputCommands.h"
#include "app/runner/OutputFile.h"
#include "app/runner/ScriptHooks.h"
#include "app/runner/Session.h"
#include "engine/core/JsonText.h"

namespace cf {

namespace {

bool ParseDouble(const std::string& text, double& out) {
#if defined(__cpp_lib_to_chars)
    // from_chars stops at the first character it cannot use, so `12px` would pass as 12 without
    // the check on `end`. It also accepts `inf` and `nan`, which isfinite turns away.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
#else
    // The browser build's C++ library reads no floating-point text yet: strtod, held to what
    // from_chars takes (no sign before the digits, no hexadecimal, all of the text).
    if (text.empty() || text[0] == '+' || text.find_first_of("xX") != std::string::npos)
        return false;
    // strtod reports overflow through errno and never clears it, so an older error would make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#endif
}

// Must be checked before Holds or Compare is used, because Holds treats any operator it does not
// recognise as `>=`.
bool IsOperator(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// With strings the order is alphabetical, so "10" < "9" holds.
template <class T>
bool Holds(const std::string& op, const T& a, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Session& session, long frameLimit)
    : game(session), frameLimit(frameLimit) {
    Add("frames", [](ScriptPlayer& p, const Script::Line& l) { p.Frames(l); });
    Add("wait", [](ScriptPlayer& p, const Script::Line& l) { p.Wait(l); });
    Add("state", [](ScriptPlayer& p, const Script::Line& l) { p.State(l); });
    Add("expect", [](ScriptPlayer& p, const Script::Line& l) { p.Expect(l); });
    Add("until", [](ScriptPlayer& p, const Script::Line& l) { p.Until(l); });
    InputCommands::Install(*this);
    DrawCommand::AddTo(*this);
    ScriptHooks::AddTo(*this);
}

// Adding a name that is already present replaces its handler, so the last registration wins.
void ScriptPlayer::Add(const std::string& command, Handler handler) {
    commands[command] = std::move(handler);
}

// Once the frame limit is reached the remaining lines are skipped without an error, even unknown
// commands, and the status so far is returned. `current` is set first because error messages take
// the file name from it.
int ScriptPlayer::Run(const Script& script) {
    current = script.file;
    for (const Script::Line& line : script.lines) {
        if (limitReached()) break;
        auto found = commands.find(line.command);
        if (found == commands.end()) Fail(line, "unknown command '" + line.command + "'");
        found->second(*this, line);
    }
    return status;
}

void ScriptPlayer::RunFrames(long n) {
    for (long i = 0; i < n && !limitReached(); ++i)
        game.Step();
}

bool ScriptPlayer::limitReached() const {
    return frameLimit >= 0 && game.frames() >= frameLimit;
}

void ScriptPlayer::Fail(const Script::Line& line, const std::string& reason) const {
    throw ScriptError(current, line.number, reason);
}

void ScriptPlayer::ExpectArgs(const Script::Line& line, size_t count,
                              const std::string& usage) const {
    if (line.args.size() != count) Fail(line, "usage: " + usage);
}

double ScriptPlayer::Number(const Script::Line& line, const std::string& text) const {
    double value = 0;
    if (!ParseDouble(text, value)) Fail(line, "'" + text + "' is not a number");
    // The text may be a valid double and still too large for a float, such as 1e39.
    if (std::abs(value) > std::numeric_limits<float>::max())
        Fail(line, "'" + text + "' is out of range");
    return value;
}

long ScriptPlayer::WholeNumber(const Script::Line& line, const std::string& text, long most) const {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Range comes first so that a number too long for `long` is reported as too large, not as
    // malformed. A negative such as -5 parses well and is caught by the next check.
    if (error == std::errc::result_out_of_range || (error == std::errc() && value > most))
        Fail(line, "'" + text + "' is out of range (at most " + std::to_string(most) + ")");
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        Fail(line, "'" + text + "' is not a whole number");
    return value;
}

long ScriptPlayer::Seconds(const Script::Line& line, const std::string& text) const {
    double seconds = 0;
    if (!ParseDouble(text, seconds)) Fail(line, "'" + text + "' is not a number of seconds");
    if (seconds < 0) Fail(line, "'" + text + "' is not a duration of 0 or more seconds");
    // Compared before rounding: lround of a number past long's range is undefined.
    if (seconds * 60.0 > static_cast<double>(maxFrames))
        Fail(line, "'" + text + "' seconds is out of range (at most " +
                       std::to_string(maxFrames / 60) + ")");
    // Rounds to the nearest frame: 0.5 seconds gives 30 frames, 0.01 gives 1 (from 0.6) and 0.005
    // gives 0 (from 0.3).
    return std::lround(seconds * 60.0);
}

void ScriptPlayer::WriteState(const std::string& target, int lineNumber) const {
    if (target != "-") {
        // Checked before the state is built or a file is opened, so a refused target is never
        // touched.
        const std::string refusal = OutputFile::Refusal(target, game.options().dataDir);
        if (!refusal.empty()) throw ScriptError(current, lineNumber, refusal);
    }
    const std::string text = JsonText::Of(game.State(), 2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return;
    }
    std::string error;
    if (!OutputFile::Write(target, text, error))
        throw ScriptError(current, lineNumber, "cannot write the state: " + error);
}

void ScriptPlayer::Frames(const Script::Line& line) {
    ExpectArgs(line, 1, "frames N");
    RunFrames(WholeNumber(line, line.args[0]));
}

void ScriptPlayer::Wait(const Script::Line& line) {
    ExpectArgs(line, 1, "wait SECONDS");
    RunFrames(Seconds(line, line.args[0]));
}

void ScriptPlayer::State(const Script::Line& line) {
    ExpectArgs(line, 1, "state FILE|-");
    WriteState(line.args[0], line.number);
}

void ScriptPlayer::Expect(const Script::Line& line) {
    ExpectArgs(line, 3, "expect PATH OP VALUE");
    if (!IsOperator(line.args[1])) Fail(line, "unknown comparison '" + line.args[1] + "'");
    // The snapshot needs a name of its own: `found` points into it and is read until the end of
    // the method.
    const auto state = game.State();
    const auto* found = Find(state, line.args[0]);
    if (!Compare(found, line.args[1], line.args[2])) ReportFailure(line, line.args[0], found);
}

void ScriptPlayer::Until(const Script::Line& line) {
    ExpectArgs(line, 4, "until PATH OP VALUE SECONDS");
    if (!IsOperator(line.args[1])) Fail(line, "unknown comparison '" + line.args[1] + "'");
    const long budget = Seconds(line, line.args[3]);
    // The state is tested before the first step, so a condition that already holds costs no frame.
    // A budget of 30 allows 30 steps and 31 tests; a budget of 0 tests once.
    for (long waited = 0;; ++waited) {
        const auto state = game.State();
        const auto* found = Find(state, line.args[0]);
        if (Compare(found, line.args[1], line.args[2])) return;
        if (waited >= budget || limitReached()) {
            ReportFailure(line, line.args[0], found);
            return;
        }
        game.Step();
    }
}

void ScriptPlayer::ReportFailure(const Script::Line& line, const std::string& path,
                                 const nlohmann::ordered_json* found) {
    std::cerr << current << ":" << line.number << ": failed: " << line.text << "\n  " << path
              << " is " << (found ? JsonText::Of(*found) : std::string("missing")) << std::endl;
    status = 1;
}

// Walks one dot-separated part at a time, as a key in an object or an index in an array. The
// result points into `state` and is valid only as long as that is. For `analytics.0.id` it takes
// the key `analytics`, then element 0, then the key `id`.
const nlohmann::ordered_json* ScriptPlayer::Find(const nlohmann::ordered_json& state,
                                                 const std::string& path) {
    const nlohmann::ordered_json* node = &state;
    size_t start = 0;
    // `<=` lets an empty last part through, so `a.` looks for an empty key inside `a` instead of
    // returning `a` itself.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node->is_object()) {
            auto it = node->find(key);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The whole part must be an index within the array: `1x`, `-1` and an index equal to
            // the size all count as absent.
            if (error != std::errc() || end != key.data() + key.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

bool ScriptPlayer::Compare(const nlohmann::ordered_json* found, const std::string& op,
                           const std::string& value) {
    // A missing value passes only `!=`, and not against `null`: `x != 5` holds, while `x != null`
    // and `x == null` both fail.
    if (!found) return op == "!=" && value != "null";
    double expected = 0;
    // Numbers compare by value, so 3 equals `3.0`. When the script's value is not a number,
    // control falls through to the text comparison at the end.
    if (found->is_number() && ParseDouble(value, expected))
        return Holds(op, found->get<double>(), expected);
    if (found->is_boolean() && (value == "true" || value == "false"))
        return Holds(op, found->get<bool>(), value == "true");
    if (found->is_null()) return Holds(op, std::string("null"), value);
    if (found->is_string()) return Holds(op, found->get<std::string>(), value);
    // Arrays, objects and mismatched types are compared as JSON text, so spacing and key order
    // count.
    return Holds(op, JsonText::Of(*found), value);
}

}  // namespace cf
