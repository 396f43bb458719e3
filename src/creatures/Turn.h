#pragma once

#include "creatures/Organ.h"

namespace cf {

// An organ that raises its creature's turnSpeed for as long as the creature lives.
class Turn : public Organ {
public:
    // Added to the creature's turning limit in degrees per second.
    float speed = 36;

    void Use(Creature* owner) override;
};

}  // namespace cf
