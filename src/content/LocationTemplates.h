#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace cf {

// The level worlds, played in this order and then again from the first. Each has nine ground
// tiles in its own colour with obstacles of its own shape, its ordinary enemy kinds easiest first
// and its boss.
class LocationTemplates {
public:
    // Meadow green with mossy boulders.
    static Template Meadow();
    // Sand with cactus stands.
    static Template Sand();
    // Ice blue-grey with crystal spires.
    static Template Ice();

    static std::vector<Template> All();
};

}  // namespace cf
