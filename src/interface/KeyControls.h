#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace cf {

class Game;
class Selectable;

// The desktop's keys and a gamepad's buttons over the game's screens. Esc or Start during the
// fight opens the settings panel, which pauses the game as its gear does; Esc, Start or B closes
// it again. The build phase's buttons have keys: Enter or A plays, G or Y grows, Backspace or X
// undoes. On a panel (the choice, a result, the settings) one button has the focus: the arrows
// or the d-pad move it, Enter, Space or A presses it; on a focused slider left and right step
// its value.
class KeyControls : public Component {
public:
    void Update() override;

    // The control holding the focus; null while no panel is shown.
    Selectable* focused() const { return focus.get(); }

private:
    bool Pressed(const char* key, const char* padButton) const;
    // True when it opened or closed the panel, so nothing else reads the same press.
    bool PauseKeys(Game& game);
    bool BuildKeys();
    void FocusKeys();
    // The shown panels' controls a pointer could press now, in draw order. Asked every frame, so
    // its lists are kept.
    const std::vector<Selectable*>& Candidates();
    glm::vec2 Way() const;
    void Move(const std::vector<Selectable*>& controls, glm::vec2 way);
    void SetFocus(Selectable* control);

    Handle<Selectable> focus;
    std::vector<Selectable*> shown;
    std::vector<Selectable*> candidates;
};

}  // namespace cf
