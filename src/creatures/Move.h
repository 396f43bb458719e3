#pragma once

#include "creatures/Organ.h"

namespace cf {

// An organ that raises its creature's moveSpeed for as long as the creature lives.
class Move : public Organ {
public:
    // Added to the creature's walking speed in world units per second.
    float speed = 1;

    void Use(Creature* owner) override;
};

}  // namespace cf
