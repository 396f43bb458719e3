#pragma once

#include "engine/core/Template.h"

namespace cf {

// The experience pickup, pooled under "Core": a glowing gold bead with a short trail and a
// pickup volume that only the player's cells can touch.
class CoreTemplate {
public:
    static Template Build();
};

}  // namespace cf
