#pragma once

#include <vector>

#include "engine/core/Template.h"
#include "interface/UpgradeType.h"

namespace cf {

// One organ template per upgrade kind, pooled under the kind's name. Weapons sit on side places
// facing forward, the mover at the back, the turner on the flanks, and the six strengthening
// kinds on top places. Every kind has a model of its own, so the body shows what it carries.
class OrganTemplates {
public:
    static Template Of(UpgradeType type);
    // All thirteen, in UpgradeType order.
    static std::vector<Template> All();
};

}  // namespace cf
