#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/runner/OutputFile.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace cf {

// Writes the input a played session receives as a script the runner can replay (`--record`):
// the pointer, fingers and keys fed before each frame, then the frames they ran for. Repeated
// moves within a frame keep only the last position; keys and gamepad buttons are recorded as held
// and let go (`key NAME down`, `pad BUTTON down`, ... `up`) and the stick where it is held (`pad
// stick X Y`), so steering by keys or pad replays. The file is replaced only when the
// recording ends (Finish, or the destructor), so an earlier recording stays whole until then.
class ScriptRecorder {
public:
    // Throws std::runtime_error when the file cannot be created. header becomes comment lines.
    ScriptRecorder(const std::string& path, const std::vector<std::string>& header);
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    // Finishes the recording if Finish was not called.
    ~ScriptRecorder();

    void Pointer(PointerAction action, glm::vec2 position);
    void Touch(int fingerId, TouchPhase phase, glm::vec2 position);
    void Key(const std::string& name, bool held);
    void PadButton(const std::string& name, bool held);
    // The left stick, -1..1 each way, y up.
    void PadStick(glm::vec2 value);
    // One frame ran with everything recorded since the last call.
    void EndFrame();
    // Writes the frames still counted and makes the recording the file's content; false, with
    // error set, once a write has failed (disk full). Nothing is recorded after it.
    bool Finish(std::string& error);

    static std::string Number(float value);

private:
    void Add(std::string line, const std::string& coalesceKey);

    std::unique_ptr<OutputFile> file;
    std::ostream& out;
    std::vector<std::string> pending;  // input lines for the frame being gathered
    std::string lastMoveKey;           // the pending move a newer one replaces, if last
    long idleFrames = 0;               // frames run since the last input, not yet written
};

}  // namespace cf
