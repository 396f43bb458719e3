#pragma once

namespace cf {

class Cheats;
class Scene;

// The developer panel: the hidden button in the top-left corner (cheats.Show), the frame-rate
// label at the bottom-left and the panel itself, a grid of buttons named after the operations
// they call (cheats.Retry, cheats.Money.1000, cheats.SpawnEnemy.0, ...). The window draws the
// panel with its tools layer over the panel's rectangle; the retained buttons underneath are
// transparent and carry the names that scripts press.
class CheatsScreen {
public:
    static Cheats& Build(Scene& scene);
};

}  // namespace cf
