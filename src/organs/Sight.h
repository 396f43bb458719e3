#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace cf {

class Cell;
class Creature;
class Weapon;

// An archer's eyes: before every physics step, the player's living cells inside its bow's cone of
// reach join its creature's targets and the ones that left it go; a cell that dies or goes back
// to the pool leaves at once. A distance and a cone per
// player cell, where a trigger ball ahead of every archer would sweep through the whole crowd in
// the broadphase.
class Sight : public Component {
public:
    // Set on the template: whose targets it keeps, and the weapon whose range and incidence it
    // looks along.
    Creature* creature = nullptr;
    Weapon* weapon = nullptr;

    // Room for a body of this many cells in view at once, in its own list and its creature's
    // targets: taken as the archer is built, so a copy's first sighting allocates nothing.
    void RoomFor(size_t cells);
    void FixedUpdate() override;
    void OnDisable() override;

private:
    bool Sees(const Cell& cell) const;
    void Lose(Cell* cell);
    void Forget();

    // The targets it added, so that it takes away only those: the creature's first target is its
    // own.
    std::vector<Handle<Cell>> seen;
};

}  // namespace cf
