#include "app/runner/ScriptPlayer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/runner/DrawCommand.h"
#include "app/runner/InputCommands.h"
#include "app/runner/ScriptHooks.h"
#include "app/runner/Session.h"

namespace cf {

namespace {

bool ParseDouble(const std::string& text, double& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool IsOperator(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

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

void ScriptPlayer::Add(const std::string& command, Handler handler) {
    commands[command] = std::move(handler);
}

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
    return value;
}

long ScriptPlayer::WholeNumber(const Script::Line& line, const std::string& text) const {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        Fail(line, "'" + text + "' is not a whole number");
    return value;
}

void ScriptPlayer::WriteState(const std::string& target) const {
    const std::string text = game.State().dump(2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return;
    }
    std::ofstream out(target, std::ios::binary);
    out << text;
    if (!out) throw ScriptError(current, 0, "cannot write the state to '" + target + "'");
}

void ScriptPlayer::Frames(const Script::Line& line) {
    ExpectArgs(line, 1, "frames N");
    RunFrames(WholeNumber(line, line.args[0]));
}

void ScriptPlayer::Wait(const Script::Line& line) {
    ExpectArgs(line, 1, "wait SECONDS");
    double seconds = Number(line, line.args[0]);
    if (seconds < 0) Fail(line, "wait needs a duration of 0 or more seconds");
    RunFrames(std::lround(seconds * 60.0));
}

void ScriptPlayer::State(const Script::Line& line) {
    ExpectArgs(line, 1, "state FILE|-");
    try {
        WriteState(line.args[0]);
    } catch (const ScriptError&) {
        Fail(line, "cannot write the state to '" + line.args[0] + "'");
    }
}

void ScriptPlayer::Expect(const Script::Line& line) {
    ExpectArgs(line, 3, "expect PATH OP VALUE");
    if (!IsOperator(line.args[1])) Fail(line, "unknown comparison '" + line.args[1] + "'");
    const auto state = game.State();
    const auto* found = Find(state, line.args[0]);
    if (!Compare(found, line.args[1], line.args[2])) ReportFailure(line, line.args[0], found);
}

void ScriptPlayer::Until(const Script::Line& line) {
    ExpectArgs(line, 4, "until PATH OP VALUE SECONDS");
    if (!IsOperator(line.args[1])) Fail(line, "unknown comparison '" + line.args[1] + "'");
    const double seconds = Number(line, line.args[3]);
    const long budget = std::lround(seconds * 60.0);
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
              << " is " << (found ? found->dump() : std::string("missing")) << std::endl;
    status = 1;
}

const nlohmann::ordered_json* ScriptPlayer::Find(const nlohmann::ordered_json& state,
                                                 const std::string& path) {
    const nlohmann::ordered_json* node = &state;
    size_t start = 0;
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
    if (!found) return op == "!=" && value != "null";
    double expected = 0;
    if (found->is_number() && ParseDouble(value, expected))
        return Holds(op, found->get<double>(), expected);
    if (found->is_boolean() && (value == "true" || value == "false"))
        return Holds(op, found->get<bool>(), value == "true");
    if (found->is_null()) return Holds(op, std::string("null"), value);
    if (found->is_string()) return Holds(op, found->get<std::string>(), value);
    return Holds(op, found->dump(), value);
}

}  // namespace cf
