#pragma once

namespace cf {

class ScriptPlayer;

// Commands that put the game into a state a test needs without the developer panel; none runs a
// frame, and each is a script error when its object is missing.
//   immortal on|off   the current creature's immortal flag, as the developer panel sets it. It
//                     belongs to the creature: set it again after every teardown.
//   decline           closes the upgrade screen that is taking input as a choice would, with
//                     nothing attached, so a test can play a creature that carries no organs.
class ScriptHooks {
public:
    static void AddTo(ScriptPlayer& player);
};

}  // namespace cf
