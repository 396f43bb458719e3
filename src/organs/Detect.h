#pragma once

#include "creatures/TargetList.h"
#include "engine/core/Component.h"

namespace cf {

class Cell;
class Creature;

// A trigger volume on a creature that keeps the creature's targets: the cells its weapons may aim
// at. It tests no team; the collision layers let it see only the other side's cells.
class Detect : public Component {
public:
    // Set on the template: whose targets this volume keeps.
    Creature* creature = nullptr;

    // Room for this many cells in reach at once, here and in its creature's targets.
    void RoomFor(size_t cells);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    // Also called by the cell's death.
    void RemoveTarget(Cell* cell);

private:
    // The cells whose death this volume listens to. Its creature's list may lose them to others
    // (an enemy's kill empties it), so the volume keeps its own account for OnDisable.
    TargetList watched;
};

}  // namespace cf
