#pragma once

#include "engine/core/Component.h"

namespace cf {

class Banner;

// The first-run hints: "Draw your creature" while the build mode waits for a first drawing, and
// "Drag to move" in the first fight until the stick has first been used. Each shows until the
// player has once done what it asks; that is saved, so a hint never comes back. It watches the
// game rather than being called: the build mode and the stick need not know about it.
class Hints : public Component {
public:
    // The bits of the saved "Hints".
    static constexpr int drawn = 1;
    static constexpr int moved = 2;

    // Set in the scene.
    Banner* draw = nullptr;
    Banner* move = nullptr;

    void Update() override;

private:
    // Shows banner while wanted and the hint is not done; done once finished is true.
    static void Follow(Banner* banner, int bit, bool wanted, bool finished);
};

}  // namespace cf
