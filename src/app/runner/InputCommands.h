#pragma once

namespace cf {

class ScriptPlayer;

// The script commands that play input: `pointer`, `touch` and `key` feed the Input snapshot;
// `press` and `slide` work a named control as a finger would. A press that another control takes
// (one drawn over the named one) is a script error naming that control.
class InputCommands {
public:
    static void Install(ScriptPlayer& player);
};

}  // namespace cf
