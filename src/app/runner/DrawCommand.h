#pragma once

namespace cf {

class ScriptPlayer;

// The script's `draw X Z`: hold the pointer over the ground point (X, 0, Z) as the main camera
// shows it now. One frame with the pointer held there; two when it was up, the first pressing it
// down (so drawing sees a touch-down, then a held frame).
class DrawCommand {
public:
    static void AddTo(ScriptPlayer& player);
};

}  // namespace cf
