#pragma once

#include <vector>

#include "creatures/TargetList.h"
#include "engine/core/Handle.h"
#include "flow/Poolalbe.h"

namespace cf {

class Cell;
class Organ;
class Rigidbody;

// Common base of the player's creature and the enemies: a pooled body of cells, the organs it
// carries and the cells of the other side that its weapons may aim at.
class Creature : public Poolalbe {
public:
    // World units per second (the player's at full stick deflection). Move organs raise it.
    float moveSpeed = 1;
    // Degrees per second. Turn organs raise it.
    float turnSpeed = 90;
    // Moved by setting its velocity.
    Rigidbody* body = nullptr;
    // The creature's cells; cells[0] is its first cell. The creature hands them back to the pool
    // before it goes, so plain pointers stay valid while they are listed.
    std::vector<Cell*> cells;
    std::vector<Organ*> organs;
    // Cells of the other side in reach of detection, kept by the detector and read by the
    // weapons. Handles: a target belongs to another creature that may be destroyed with its
    // world while still listed here.
    TargetList targets;
};

}  // namespace cf
