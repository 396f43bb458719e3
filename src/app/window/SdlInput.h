#pragma once

#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace cf {

class ScriptRecorder;

// Turns SDL's events into the game's Input (and, with --record, into the recording): the mouse
// is the pointer, real touches are fingers numbered from 0 in the order they land, keys go by
// SDL's name in lower case with spaces as underscores ("a", "space", "left_shift"), held and
// pressed; game controllers, plugged in or out at any time, give the left stick and their buttons
// by SDL's controller names ("a", "start", "dpup"). Positions
// are drawable pixels with the origin at the bottom-left.
class SdlInput {
public:
    SdlInput(Input& input, ScriptRecorder* recorder);
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    // Closes the gamepads it opened.
    ~SdlInput();

    // drawable and window sizes convert SDL's window points to the pixels the game sees.
    void Handle(const SDL_Event& event, glm::ivec2 drawable, glm::ivec2 window);
    // Lifts the pointer, the keys and the gamepad and cancels every finger: nothing stays held
    // while the game is away.
    void ReleaseAll();

private:
    void Pointer(PointerAction action, int sdlButton, glm::vec2 position);
    void Finger(const SDL_TouchFingerEvent& event, glm::ivec2 drawable);
    int Slot(SDL_FingerID id, bool landing);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);
    void PadAxis(const SDL_ControllerAxisEvent& event);
    void PadButton(const SDL_ControllerButtonEvent& event);
    // Lets go of the stick and every held button, in the game and in the recording.
    void ReleasePad();

    Input& input;
    ScriptRecorder* recorder;
    std::vector<SDL_FingerID> fingers;  // index: the game's finger id; -1: free
    std::vector<glm::vec2> fingerPositions;
    std::vector<std::string> heldKeys;
    // Every plugged-in controller steers; the last one moved sets the stick.
    std::vector<SDL_GameController*> pads;
    glm::vec2 padStick{0.0f};
    std::vector<std::string> heldPadButtons;
    bool primaryDown = false;
    glm::vec2 pointer{0.0f};
};

}  // namespace cf
