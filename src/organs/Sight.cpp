#include "organs/Sight.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "flow/Game.h"
#include "organs/Weapon.h"

namespace cf {

void Sight::FixedUpdate() {
    const Game* game = Game::active();
    const Player* player = game ? game->player.get() : nullptr;
    // None while the creature has let go of its prey (dead, or its first cell gone).
    if (!creature || !weapon || !player || creature->targets.empty()) {
        Forget();
        return;
    }
    for (size_t i = seen.size(); i-- > 0;) {
        Cell* cell = seen[i].get();
        if (!cell)
            seen.erase(seen.begin() + static_cast<long>(i));
        else if (!Sees(*cell))
            Lose(cell);
    }
    auto& targets = creature->targets;
    // A body grown since the archer was built: room for all of it at once, rather than growing
    // cell by cell as they come into view.
    RoomFor(player->cells.size());
    for (Cell* cell : player->cells) {
        if (!cell || !Sees(*cell)) continue;
        if (targets.Contains(cell)) continue;
        // A cell that dies or leaves for the pool says so; the sight lets go of it at once.
        cell->onKill.add(this, &Sight::Lose);
        seen.emplace_back(cell);
        targets.Add(cell);
    }
}

void Sight::RoomFor(size_t cells) {
    seen.reserve(cells);
    // Its creature hunts one cell of its own beside the ones it sees.
    if (creature) creature->targets.Reserve(cells + 1);
}

void Sight::OnDisable() {
    Forget();
}

bool Sight::Sees(const Cell& cell) const {
    if (!cell.alive() || !cell.gameObject().activeInHierarchy()) return false;
    const Transform& bow = weapon->transform();
    const glm::vec3 offset = cell.transform().position() - bow.position();
    return Maths::Magnitude(offset) < weapon->range + cell.radius &&
           glm::dot(Maths::Normalized(offset), bow.forward()) > weapon->incidence;
}

void Sight::Lose(Cell* cell) {
    cell->onKill.remove(this, &Sight::Lose);
    seen.erase(std::remove(seen.begin(), seen.end(), Handle<Cell>(cell)), seen.end());
    if (!creature) return;
    creature->targets.Remove(cell);
}

void Sight::Forget() {
    while (!seen.empty()) {
        if (Cell* cell = seen.back().get())
            Lose(cell);
        else
            seen.pop_back();
    }
}

}  // namespace cf
