/*
 * Translates script lines into input for the running session. Install registers one handler per
 * command word, and each handler checks its arguments before it touches the input. The pointer,
 * touch and held-key forms only set state for a frame that a later command runs, while taps, press
 * and slide run their own frames. Press and slide find their control by name through ShownControl;
 * the other commands work on raw positions and key or button names.
 */
#include "app/runner/InputCommands.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/runner/KeyNames.h"
#include "app/runner/Pointing.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace cf {

namespace {

Input& InputOf(ScriptPlayer& player) {
    return player.session().scene().system<Input>();
}

// Reads two neighbouring arguments without checking that they exist, so callers run ExpectArgs
// first. In `touch 0 began 120 300` the pair starts at index 2.
glm::vec2 Point(ScriptPlayer& player, const Script::Line& line, size_t first) {
    return {static_cast<float>(player.Number(line, line.args[first])),
            static_cast<float>(player.Number(line, line.args[first + 1]))};
}

void PointerCommand(ScriptPlayer& player, const Script::Line& line) {
    const std::string usage = "pointer down X Y | pointer move X Y | pointer up";
    if (line.args.empty()) player.Fail(line, "usage: " + usage);
    const std::string& action = line.args[0];
    Input& input = InputOf(player);
    if (action == "up") {
        // A position after `up` is an error, as the lift takes none.
        player.ExpectArgs(line, 1, usage);
        input.SetPointer(PointerAction::Up);
    } else if (action == "down" || action == "move") {
        player.ExpectArgs(line, 3, usage);
        input.SetPointer(action == "down" ? PointerAction::Down : PointerAction::Move,
                         Point(player, line, 1));
    } else {
        player.Fail(line, "usage: " + usage);
    }
}

void TouchCommand(ScriptPlayer& player, const Script::Line& line) {
    static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"stationary", TouchPhase::Stationary},
                                                             {"ended", TouchPhase::Ended},
                                                             {"canceled", TouchPhase::Canceled}};
    player.ExpectArgs(line, 4, "touch I began|moved|stationary|ended|canceled X Y");
    // The limit of INT_MAX is there for the cast to int below.
    const long finger = player.WholeNumber(line, line.args[0], INT_MAX);
    auto phase = phases.find(line.args[1]);
    if (phase == phases.end()) player.Fail(line, "unknown touch phase '" + line.args[1] + "'");
    InputOf(player).SetTouch(static_cast<int>(finger), phase->second, Point(player, line, 2));
}

// `key NAME` presses for one frame and runs it; `key NAME down` presses and holds as the
// window's key does, `key NAME up` lets go, and neither runs a frame (as `pointer`).
void KeyCommand(ScriptPlayer& player, const Script::Line& line) {
    const std::string usage = "key NAME | key NAME down | key NAME up";
    if (line.args.empty() || line.args.size() > 2) player.Fail(line, "usage: " + usage);
    const std::string& name = line.args[0];
    // The name is checked before the action, so a line with both wrong reports the unknown key.
    if (!KeyNames::IsKnown(name)) player.Fail(line, "unknown key '" + name + "'");
    Input& input = InputOf(player);
    if (line.args.size() == 1) {
        input.PressKey(name);
        player.RunFrames(1);
    } else if (line.args[1] == "down") {
        input.PressKey(name);
        input.HoldKey(name, true);
    } else if (line.args[1] == "up") {
        input.HoldKey(name, false);
    } else {
        player.Fail(line, "usage: " + usage);
    }
}

// `pad stick X Y` holds the left stick until changed; `pad press BUTTON` presses a button for
// one frame and runs it, as `key NAME` does; `pad BUTTON down` and `pad BUTTON up` hold and let
// go of it across frames, as the window's controller does, and run no frame.
void PadCommand(ScriptPlayer& player, const Script::Line& line) {
    const std::string usage = "pad stick X Y | pad press BUTTON | pad BUTTON down | pad BUTTON up";
    if (line.args.empty()) player.Fail(line, "usage: " + usage);
    Input& input = InputOf(player);
    // `stick` and `press` are matched before the BUTTON forms, so neither word can serve as a
    // button name there.
    if (line.args[0] == "stick") {
        player.ExpectArgs(line, 3, usage);
        const glm::vec2 value = Point(player, line, 1);
        // Each axis is checked on its own, so a corner such as 1 1 is accepted although its length
        // is about 1.41.
        if (std::abs(value.x) > 1 || std::abs(value.y) > 1)
            player.Fail(line, "a stick's axes run from -1 to 1");
        input.SetPadStick(value);
    } else if (line.args[0] == "press") {
        player.ExpectArgs(line, 2, usage);
        if (!KeyNames::IsPadButton(line.args[1]))
            player.Fail(line, "unknown gamepad button '" + line.args[1] + "'");
        input.PressPadButton(line.args[1]);
        player.RunFrames(1);
    } else if (line.args.size() == 2 && (line.args[1] == "down" || line.args[1] == "up")) {
        const std::string& button = line.args[0];
        if (!KeyNames::IsPadButton(button))
            player.Fail(line, "unknown gamepad button '" + button + "'");
        const bool held = line.args[1] == "down";
        // Only going down counts as a new press; `up` just ends the hold.
        if (held) input.PressPadButton(button);
        input.HoldPadButton(button, held);
    } else {
        player.Fail(line, "usage: " + usage);
    }
}

// Rounds to whole pixels for error messages: (639.6, 360.2) reads "640, 360".
std::string Pixels(glm::vec2 at) {
    return std::to_string(static_cast<int>(std::lround(at.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(at.y)));
}

// Falls back to the object's name, so that a control without a name of its own can still be
// reported.
std::string NameOf(const Selectable& control) {
    return control.controlName.empty() ? control.gameObject().name : control.controlName;
}

// The shown control a command names; a missing or hidden one is a script error that lists the
// controls shown instead, so a typo or an early press is quick to spot.
Selectable& ShownControl(ScriptPlayer& player, const Script::Line& line) {
    const std::string& name = line.args[0];
    if (name.empty()) player.Fail(line, "a control name is needed, not \"\"");
    if (Selectable* control = Pointing::ShownControl(player.session().scene(), name))
        return *control;
    // Looked up without assuming that an event system exists; with none, the message lists "none".
    EventSystem* events = player.session().scene().findSystem<EventSystem>();
    std::vector<Selectable*> shown;
    if (events) events->ShownControls(shown);
    std::string names;
    // Unnamed controls are left out, since a script has no name to address them by.
    for (const Selectable* other : shown)
        if (!other->controlName.empty()) names += (names.empty() ? "" : ", ") + other->controlName;
    // The function ends here without returning a control, so it depends on Fail not coming back.
    player.Fail(line, "no shown control '" + name +
                          "' (shown: " + (names.empty() ? std::string("none") : names) + ")");
}

// Goes through the real pointer at the control's centre, one frame down and one frame up, so
// whatever lies on top gets the press just as it would from a player.
void PressCommand(ScriptPlayer& player, const Script::Line& line) {
    player.ExpectArgs(line, 1, "press NAME");
    Selectable& control = ShownControl(player, line);
    Input& input = InputOf(player);
    // The press has to begin with a fresh touch-down, which a pointer already held can't give.
    if (input.isPointerFedDown())
        player.Fail(line, "press needs the pointer up; a `pointer down` is still held");
    // Kept from before the frame runs, so the error below names the pixel that was really pressed
    // even if the control has moved since.
    const glm::vec2 centre = control.ScreenCenter();
    input.SetPointer(PointerAction::Down, centre);
    player.RunFrames(1);
    // Another screen drawn over the control takes the press, and the script must not go on as if
    // the named one had it.
    const EventSystem& events = player.session().scene().system<EventSystem>();
    // Asked between the down and the up, while the selection made by this press can still be told
    // from whatever the release sets off.
    if (const Selectable* taker = events.currentSelected(); taker != &control)
        player.Fail(line, "press " + line.args[0] + " at (" + Pixels(centre) + ") " +
                              (taker ? "reached '" + NameOf(*taker) + "' instead"
                                     : "reached no control taking presses"));
    input.SetPointer(PointerAction::Up);
    // The lift gets its own frame, so the next command starts with the pointer up.
    player.RunFrames(1);
}

// Hands the value to the event system rather than dragging the handle, so the pointer's state
// doesn't matter and isn't changed.
void SlideCommand(ScriptPlayer& player, const Script::Line& line) {
    player.ExpectArgs(line, 2, "slide NAME VALUE");
    // The cast gives null for a shown control of another kind, which is then reported by name.
    auto* slider = dynamic_cast<Slider*>(&ShownControl(player, line));
    if (!slider) player.Fail(line, "'" + line.args[0] + "' is not a slider");
    const auto value = static_cast<float>(player.Number(line, line.args[1]));
    // The value is queued as written, with no range check here; the frame run after it lets the
    // session act on it before the next script line.
    player.session().scene().system<EventSystem>().QueueSlide(*slider, value);
    player.RunFrames(1);
}

}  // namespace

// Called with the player that will run the script; a handler's key here is the first word of its
// script line.
void InputCommands::Install(ScriptPlayer& player) {
    player.Add("pointer", PointerCommand);
    player.Add("touch", TouchCommand);
    player.Add("key", KeyCommand);
    player.Add("pad", PadCommand);
    player.Add("press", PressCommand);
    player.Add("slide", SlideCommand);
}

}  // namespace cf
