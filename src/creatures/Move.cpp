/*
 * Adds to the owner's moveSpeed on each Use call, so repeated calls stack.
 */
#include "creatures/Move.h"

#include "creatures/Creature.h"

namespace cf {

void Move::Use(Creature* owner) {
    Organ::Use(owner);
    if (owner) owner->moveSpeed += speed;
}

}  // namespace cf
