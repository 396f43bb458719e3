#include "organs/Detect.h"

#include "creatures/Cell.h"
#include "creatures/Creature.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace cf {

void Detect::OnTriggerEnter(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!creature || !cell || cell->health <= 0) return;
    if (!creature->targets.Add(cell)) return;
    cell->onKill.add(this, &Detect::RemoveTarget);
    watched.Add(cell);
}

void Detect::RoomFor(size_t cells) {
    watched.Reserve(cells);
    if (creature) creature->targets.Reserve(cells);
}

void Detect::OnTriggerExit(Collider& other) {
    if (Cell* cell = other.gameObject().GetComponent<Cell>()) RemoveTarget(cell);
}

void Detect::OnDisable() {
    // A switched-off volume forgets its overlaps without exits (pooled, or its creature torn
    // down), and cells of the other side outlive it in the pool: let go of every cell it watches,
    // or each trip through the pool would subscribe once more and the kill would call a detector
    // that is gone. Letting go only leaves gaps, so the walk stays valid.
    for (const Handle<Cell>& entry : watched)
        if (Cell* cell = entry.get()) RemoveTarget(cell);
    watched.Clear();
}

void Detect::RemoveTarget(Cell* cell) {
    cell->onKill.remove(this, &Detect::RemoveTarget);
    watched.Remove(cell);
    if (creature) creature->targets.Remove(cell);
}

}  // namespace cf
