/*
 * Gives weapons their shared targeting over the creature's target list, which is only read here.
 * FindTarget chooses a cell by life, cone and reach; IsTarget re-checks a chosen one by membership
 * and life alone, so a cell that has since left the cone still counts while it is listed.
 */
#include "organs/Weapon.h"

#include <glm/geometric.hpp>

#include "creatures/Cell.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/feedback/MeshRenderer.h"
#include "flow/Game.h"
#include "interface/Upgrade.h"

namespace cf {

Cell* Weapon::FindTarget(const Transform& from) const {
    const Creature* owner = creature.get();
    if (!owner) return nullptr;
    const glm::vec3 origin = from.position();
    const glm::vec3 forward = transform().forward();
    for (const Handle<Cell>& target : owner->targets) {
        Cell* cell = target.get();
        if (!cell || !cell->alive()) continue;
        const glm::vec3 offset = cell->transform().position() - origin;
        if (glm::dot(Maths::Normalized(offset), forward) <= incidence) continue;
        // With range 10 and radius 0.5, a centre 10.4 away passes and one 10.5 away does not.
        if (Maths::Magnitude(offset) >= range + cell->radius) continue;
        return cell;
    }
    return nullptr;
}

bool Weapon::IsTarget(const Cell* cell) const {
    const Creature* owner = creature.get();
    if (!owner || !cell) return false;
    for (const Handle<Cell>& target : owner->targets)
        if (target.get() == cell) return cell->alive();
    return false;
}

void Weapon::OnDamage(Collider&) {}

const Upgrade* Weapon::PlayerLevels(const Creature* owner) {
    const Game* game = Game::active();
    if (!game || !owner || game->player.get() != owner) return nullptr;
    return game->upgrade;
}

// The position is left alone: a subclass that moves its model has to put that back itself.
void Weapon::RestModel() {
    if (!model) return;
    model->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    model->transform().SetLocalScale(glm::vec3(1));
}

}  // namespace cf
