#include "organs/Detect.h"

#include <algorithm>

#include "creatures/Cell.h"
#include "creatures/Creature.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace cf {

void Detect::OnTriggerEnter(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!creature || !cell || cell->health <= 0) return;
    auto& targets = creature->targets;
    if (std::find(targets.begin(), targets.end(), Handle<Cell>(cell)) != targets.end()) return;
    cell->onKill.add(this, &Detect::RemoveTarget);
    watched.emplace_back(cell);
    targets.emplace_back(cell);
}

void Detect::OnTriggerExit(Collider& other) {
    if (Cell* cell = other.gameObject().GetComponent<Cell>()) RemoveTarget(cell);
}

void Detect::OnDisable() {
    // A switched-off volume forgets its overlaps without exits (pooled, or its creature torn
    // down), and cells of the other side outlive it in the pool: let go of every cell it watches,
    // or each trip through the pool would subscribe once more and the kill would call a detector
    // that is gone.
    while (!watched.empty()) {
        if (Cell* cell = watched.front().get())
            RemoveTarget(cell);
        else
            watched.erase(watched.begin());
    }
}

void Detect::RemoveTarget(Cell* cell) {
    cell->onKill.remove(this, &Detect::RemoveTarget);
    watched.erase(std::remove(watched.begin(), watched.end(), Handle<Cell>(cell)), watched.end());
    if (!creature) return;
    auto& targets = creature->targets;
    auto found = std::find(targets.begin(), targets.end(), Handle<Cell>(cell));
    if (found != targets.end()) targets.erase(found);
}

}  // namespace cf
