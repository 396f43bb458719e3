#pragma once

namespace cf {

class ScriptPlayer;

// The script commands that play input: `pointer`, `touch` and `key` feed the Input snapshot;
// `press` and `slide` work a named control as a finger would.
class InputCommands {
public:
    static void Install(ScriptPlayer& player);
};

}  // namespace cf
