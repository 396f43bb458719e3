#pragma once

#include "engine/core/Template.h"

namespace cf {

// The player's creature and the cells of its body.
class CreatureTemplates {
public:
    // The pool's "PlayerCell": a cell with its eye, its top place above it and six side places
    // where its six neighbours on the body's grid would sit.
    static Template PlayerCell();
    // The game's player template: the creature with its model, build grid, health bar and
    // upgrade burst. Its cells come from the pool.
    static Template Player();

    // The body's grid: neighbouring cells this far apart, in world units.
    static constexpr float cellSpacing = 0.95f;
};

}  // namespace cf
