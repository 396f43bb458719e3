#pragma once

#include "engine/core/Component.h"

namespace cf {

class Game;

// The desktop's keys and a gamepad's buttons over the game's screens. Esc or Start during the
// fight opens the settings panel, which pauses the game as its gear does; Esc, Start or B closes
// it again.
class KeyControls : public Component {
public:
    void Update() override;

private:
    bool Pressed(const char* key, const char* padButton) const;
    // True when it opened or closed the panel, so nothing else reads the same press.
    bool PauseKeys(Game& game);
};

}  // namespace cf
