#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace cf {

struct LocationLook;

// The level worlds of the locations table, played in its order and then again from the first.
// Each has nine ground tiles in its own colour with obstacles of its own shape, its ordinary
// enemy kinds easiest first and its boss.
class LocationTemplates {
public:
    static Template Of(const LocationLook& look);
    // Every location of the running tables, in play order.
    static std::vector<Template> All();
};

}  // namespace cf
