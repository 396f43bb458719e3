/*
 * Runs the base Use, then adds speed to a non-null owner's turnSpeed.
 */
#include "creatures/Turn.h"

#include "creatures/Creature.h"

namespace cf {

void Turn::Use(Creature* owner) {
    Organ::Use(owner);
    if (owner) owner->turnSpeed += speed;
}

}  // namespace cf
