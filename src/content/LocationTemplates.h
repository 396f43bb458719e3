#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace cf {

// The level worlds in the order the levels cycle through them: meadow, sand, ice. Each is a
// plain ground for now; the level world fills them with enemies, tiles and obstacles.
class LocationTemplates {
public:
    static std::vector<Template> All();
};

}  // namespace cf
