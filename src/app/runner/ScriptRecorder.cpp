/*
 * Gathers the input of one frame as script lines in `pending`; EndFrame writes them followed by
 * `frames 1`, so a replay sets the input before the frame that saw it. Frames without input are
 * only counted, and the count goes out as a single `frames N` line before the next input or in
 * Finish. Finish commits the OutputFile and destroys it, and with it the stream `out` refers to,
 * so an empty `file` is the sign that `out` must no longer be used.
 */
#include "app/runner/ScriptRecorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/runner/KeyNames.h"

namespace cf {

namespace {

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "moved";
}

}  // namespace

// `file` has to stay declared before `out` in the class: members are initialised in that order,
// and `out` is taken from `file`.
ScriptRecorder::ScriptRecorder(const std::string& path, const std::vector<std::string>& header)
    : file(std::make_unique<OutputFile>(path)), out(file->stream()) {
    for (const std::string& line : header)
        out << "# " << line << '\n';
    out.flush();
}

// An error is dropped here; a caller that wants to know whether the recording was saved must call
// Finish itself.
ScriptRecorder::~ScriptRecorder() {
    std::string error;
    Finish(error);
}

std::string ScriptRecorder::Number(float value) {
    // The shortest text that reads back as the same float.
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
#else
    // The browser build's C++ library writes no floating-point text yet: the fewest significant
    // digits that read back the same, plain or with an exponent, whichever is shorter (plain on a
    // tie), as to_chars writes them.
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) != value) continue;
        // The exponent tells how many decimals the plain form needs. 0.25 first reads back at two
        // digits as `2.5e-01`, so 2 - 1 + 1 = 2 decimals give `0.25`, which is shorter and wins.
        // For 1e10 the text `1e+10` beats eleven plain digits.
        const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
        char plain[64];
        std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent),
                      static_cast<double>(value));
        return std::strlen(plain) <= std::strlen(buffer) ? plain : buffer;
    }
    return buffer;
#endif
}

// Only the line directly before can be replaced, and only under the same non-empty key. Move,
// down, move therefore keeps all three lines, so the press stays at its own position.
void ScriptRecorder::Add(std::string line, const std::string& coalesceKey) {
    if (!coalesceKey.empty() && coalesceKey == lastMoveKey && !pending.empty())
        pending.back() = std::move(line);
    else
        pending.push_back(std::move(line));
    lastMoveKey = coalesceKey;
}

void ScriptRecorder::Pointer(PointerAction action, glm::vec2 position) {
    const std::string at = Number(position.x) + " " + Number(position.y);
    switch (action) {
        case PointerAction::Down:
            Add("pointer down " + at, "");
            break;
        case PointerAction::Move:
            Add("pointer move " + at, "pointer");
            break;
        // `pointer up` carries no position, so the release point is written as a move first,
        // replacing a move just before it.
        case PointerAction::Up:
            Add("pointer move " + at, "pointer");
            Add("pointer up", "");
            break;
    }
}

void ScriptRecorder::Touch(int fingerId, TouchPhase phase, glm::vec2 position) {
    const std::string finger = std::to_string(fingerId);
    // Began, ended and canceled get an empty key, so they are never merged away.
    const bool moving = phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    Add("touch " + finger + " " + PhaseName(phase) + " " + Number(position.x) + " " +
            Number(position.y),
        moving ? "touch " + finger : "");
}

void ScriptRecorder::Key(const std::string& name, bool held) {
    // A key a script cannot press (a media key, one SDL has no name for) would make the whole
    // recording fail to replay at its line.
    if (!KeyNames::IsKnown(name)) return;
    Add("key " + name + (held ? " down" : " up"), "");
}

void ScriptRecorder::PadButton(const std::string& name, bool held) {
    if (!KeyNames::IsPadButton(name)) return;
    Add("pad " + name + (held ? " down" : " up"), "");
}

void ScriptRecorder::PadStick(glm::vec2 value) {
    Add("pad stick " + Number(value.x) + " " + Number(value.y), "pad stick");
}

void ScriptRecorder::EndFrame() {
    if (!file) return;
    lastMoveKey.clear();
    if (pending.empty()) {
        ++idleFrames;
        return;
    }
    // The idle frames ran before this input, so they must be written first: five idle frames and
    // then a key give `frames 5`, the key line, `frames 1`.
    if (idleFrames > 0) out << "frames " << idleFrames << '\n';
    idleFrames = 0;
    for (const std::string& line : pending)
        out << line << '\n';
    pending.clear();
    out << "frames 1\n";
    out.flush();
}

bool ScriptRecorder::Finish(std::string& error) {
    // A second call, such as the destructor's after an explicit Finish, does nothing and reports
    // success.
    if (!file) return true;
    if (idleFrames > 0) out << "frames " << idleFrames << '\n';
    idleFrames = 0;
    // Input added since the last EndFrame is left out, as no frame has been recorded for it.
    const bool written = file->Commit(error);
    file.reset();
    return written;
}

}  // namespace cf
