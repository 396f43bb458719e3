#pragma once

#include "engine/core/Template.h"

namespace cf {

class Limb;
struct OrganValues;

// The sword organ, pooled under "Sword": a hilt and a blade of four segments that sways in a
// baked loop, with a trigger volume along the blade that stings whatever it touches. At length
// level 0 the blade reaches 3 units, the sword's range.
class SwordTemplate {
public:
    // From the running content tables.
    static Template Build();
    static Template Build(const OrganValues& values);
    // Fills the limb's baked loop from its authoring values: rotations over one loop of
    // duration seconds, each segment shift seconds behind the one before it.
    static void Bake(Limb& limb);
};

}  // namespace cf
