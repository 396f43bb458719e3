#pragma once

#include <string>

namespace cf {

// The key names a script may press: the window's names for the keys of a standard keyboard, in
// lower case with blanks as underscores ("a", "space", "left_shift", "keypad_1", "f12"), so a
// recording replays and a typo fails at its line instead of pressing nothing.
class KeyNames {
public:
    // Case-insensitive, as the input snapshot itself is.
    static bool IsKnown(const std::string& name);
    // The gamepad buttons a script may press, by the controller names ("a", "start", "dpup").
    static bool IsPadButton(const std::string& name);
};

}  // namespace cf
