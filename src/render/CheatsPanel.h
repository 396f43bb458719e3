#pragma once

#include "engine/core/Handle.h"

namespace cf {

class Button;
class Cheats;
class Scene;

// The developer panel in the window, drawn with the tools layer (ImGui) while the game's panel
// is open. It draws the panel's own buttons where the scene lays them out, with their current
// labels, and a click raises the button's click as a touch would, so both call the same
// operations. Its window covers every retained button, so a click there never reaches them too.
class CheatsPanel {
public:
    explicit CheatsPanel(Scene& scene) : scene(scene) {}

    // Issues the ImGui calls of one frame; nothing while the panel is closed. A click is kept
    // for Apply: drawing changes nothing in the game.
    void Draw();
    // Before the next frame, as input is: raises the click of the button clicked when drawn.
    void Apply();

private:
    Cheats* Find();

    Scene& scene;
    Handle<Cheats> cheats;
    Handle<Button> clicked;
};

}  // namespace cf
