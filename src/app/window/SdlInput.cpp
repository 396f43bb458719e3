/*
 * Handle sorts each SDL event by type, converts positions and names, and passes the result to the
 * Input and, when there is one, to the recorder. Along the way it remembers what is down: keys,
 * pad buttons, the stick, the primary mouse button and the finger slots. ReleaseAll and ReleasePad
 * work from that memory, because the recording needs a separate release for each thing held.
 * Anything that changes the held state must therefore update the memory as well as the Input.
 */
#include "app/window/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <glm/common.hpp>

#include "app/runner/ScriptRecorder.h"
#include "engine/input/Input.h"

namespace cf {

namespace {

constexpr SDL_FingerID freeSlot = -1;

// SDL numbers buttons left 1, middle 2, right 3; the game left 0, right 1, middle 2.
int GameButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // Key names can hold UTF-8 bytes, which are negative where char is signed; tolower is
    // undefined for those without the cast.
    for (char& c : name)
        c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

SdlInput::SdlInput(Input& input, ScriptRecorder* recorder) : input(input), recorder(recorder) {}

void SdlInput::Handle(const SDL_Event& event, glm::ivec2 drawable, glm::ivec2 window) {
    // The lower bound of 1 avoids dividing by zero when the window reports no size. An 800x600
    // window with a 1600x1200 drawable gives a scale of 2, so the point (100, 50) becomes the
    // pixel (200, 1100) after the flip.
    const glm::vec2 scale = glm::vec2(drawable) / glm::max(glm::vec2(window), glm::vec2(1.0f));
    auto pixels = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x,
                         static_cast<float>(drawable.y) - static_cast<float>(y) * scale.y);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                    event.button.button, pixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Pointer(PointerAction::Move, 0, pixels(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse case: fingers SDL makes up from the mouse, which already came in as
            // pointer events.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            Finger(event.tfinger, drawable);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats the key-down while a key is held; each repeat would count as a new press
            // and add the name to heldKeys again.
            if (event.key.repeat) return;
            const bool held = event.type == SDL_KEYDOWN;
            const std::string name = KeyName(event.key.keysym.sym);
            if (held) input.PressKey(name);
            input.HoldKey(name, held);
            if (held)
                heldKeys.push_back(name);
            else
                std::erase(heldKeys, name);
            if (recorder) recorder->Key(name, held);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here the event carries a device index, but on removal it carries an instance id.
            OpenPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(event.cbutton);
            break;
        default:
            break;
    }
}

void SdlInput::OpenPad(int deviceIndex) {
    // Opening a controller that is already open returns the same pointer and raises SDL's
    // reference count; the extra close below brings it back down.
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // SDL announces a controller plugged in before start-up as well; open it once.
    if (std::find(pads.begin(), pads.end(), pad) != pads.end())
        SDL_GameControllerClose(pad);
    else
        pads.push_back(pad);
}

// The stick and the held buttons are shared by all controllers, so unplugging one releases what
// the others hold too.
void SdlInput::ClosePad(SDL_JoystickID instance) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance);
    auto found = std::find(pads.begin(), pads.end(), pad);
    if (!pad || found == pads.end()) return;
    pads.erase(found);
    SDL_GameControllerClose(pad);
    // Whatever it held lets go, so the creature does not walk on by itself.
    ReleasePad();
}

void SdlInput::ReleasePad() {
    input.ReleasePad();
    // The recorded releases come from the held list and the last stick value, so they must be
    // written before both are cleared. A stick already at rest adds nothing.
    if (recorder) {
        for (const std::string& name : heldPadButtons)
            recorder->PadButton(name, false);
        if (padStick != glm::vec2(0.0f)) recorder->PadStick(glm::vec2(0.0f));
    }
    heldPadButtons.clear();
    padStick = glm::vec2(0.0f);
}

void SdlInput::PadAxis(const SDL_ControllerAxisEvent& event) {
    // SDL's axis runs from -32768 to 32767, so the lowest value would land just below -1 without
    // the clamp.
    const float value = std::clamp(static_cast<float>(event.value) / 32767.0f, -1.0f, 1.0f);
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX)
        padStick.x = value;
    else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY)
        padStick.y = -value;  // SDL's y runs down, the game's up
    else
        return;
    // SDL reports one axis per event. padStick keeps the other, so pushing up while already
    // leaning right sends both together.
    input.SetPadStick(padStick);
    if (recorder) recorder->PadStick(padStick);
}

void SdlInput::PadButton(const SDL_ControllerButtonEvent& event) {
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.button));
    if (!name) return;
    const bool held = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (held) input.PressPadButton(name);
    input.HoldPadButton(name, held);
    if (held)
        heldPadButtons.push_back(name);
    else
        std::erase(heldPadButtons, name);
    if (recorder) recorder->PadButton(name, held);
}

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : pads)
        SDL_GameControllerClose(pad);
}

void SdlInput::Pointer(PointerAction action, int sdlButton, glm::vec2 position) {
    // Kept for every event, held or not, so ReleaseAll can lift the button at the last known
    // place.
    pointer = position;
    if (action == PointerAction::Move) {
        input.SetPointer(PointerAction::Move, position);
        // Only a held pointer matters to a replay.
        if (recorder && primaryDown) recorder->Pointer(PointerAction::Move, position);
        return;
    }
    const int button = GameButton(sdlButton);
    if (button < 0) return;
    input.SetPointer(action, position, button);
    // Scripts know the primary button only.
    if (button != 0) return;
    // ReleaseAll may have lifted the button before the real release arrives. The game has just
    // been given that release, but the recording must not get a second one.
    if (action == PointerAction::Up && !primaryDown) return;
    primaryDown = action == PointerAction::Down;
    if (recorder) recorder->Pointer(action, position);
}

// A known finger keeps its slot until it lifts. Only a landing finger may claim one; for others an
// unknown id gives -1.
int SdlInput::Slot(SDL_FingerID id, bool landing) {
    auto found = std::find(fingers.begin(), fingers.end(), id);
    if (found != fingers.end()) return static_cast<int>(found - fingers.begin());
    if (!landing) return -1;
    // The lowest free slot goes first: with fingers 0, 1 and 2 down, lifting 1 makes the next
    // landing finger number 1.
    found = std::find(fingers.begin(), fingers.end(), freeSlot);
    if (found != fingers.end()) {
        *found = id;
        return static_cast<int>(found - fingers.begin());
    }
    // Both lists grow together, as a slot indexes either.
    fingers.push_back(id);
    fingerPositions.push_back(glm::vec2(0.0f));
    return static_cast<int>(fingers.size()) - 1;
}

void SdlInput::Finger(const SDL_TouchFingerEvent& event, glm::ivec2 drawable) {
    // SDL gives finger positions as fractions of the window, so the window size is not needed: y =
    // 0.25 on a 1200-pixel drawable becomes 900.
    const glm::vec2 position(event.x * static_cast<float>(drawable.x),
                             (1.0f - event.y) * static_cast<float>(drawable.y));
    const int slot = Slot(event.fingerId, event.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    TouchPhase phase = TouchPhase::Moved;
    if (event.type == SDL_FINGERDOWN) phase = TouchPhase::Began;
    if (event.type == SDL_FINGERUP) {
        phase = TouchPhase::Ended;
        // The slot is free for the next landing, while this event still reports its Ended under
        // the old number.
        fingers[static_cast<size_t>(slot)] = freeSlot;
    }
    fingerPositions[static_cast<size_t>(slot)] = position;
    input.SetTouch(slot, phase, position);
    if (recorder) recorder->Touch(slot, phase, position);
}

// A second call in a row records nothing, since the first leaves no key, button, stick or finger
// marked as held.
void SdlInput::ReleaseAll() {
    input.ReleaseKeys();
    ReleasePad();
    if (recorder)
        for (const std::string& name : heldKeys)
            recorder->Key(name, false);
    heldKeys.clear();
    if (primaryDown) {
        input.SetPointer(PointerAction::Up, pointer, 0);
        if (recorder) recorder->Pointer(PointerAction::Up, pointer);
        primaryDown = false;
    }
    for (size_t slot = 0; slot < fingers.size(); ++slot) {
        if (fingers[slot] == freeSlot) continue;
        input.SetTouch(static_cast<int>(slot), TouchPhase::Canceled, fingerPositions[slot]);
        if (recorder)
            recorder->Touch(static_cast<int>(slot), TouchPhase::Canceled, fingerPositions[slot]);
        // If the finger is still on the glass, its later moves and lift find no slot and are
        // ignored until it lands again.
        fingers[slot] = freeSlot;
    }
}

}  // namespace cf
