#include "world/Enemy.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "flow/Data.h"

namespace cf {

namespace {

// The boss's first cell gains half its health every three locations.
int BossHealth(int cellHealth) {
    const double factor = static_cast<double>(Data::location() / 3) * 0.5 + 1;
    return static_cast<int>(
        std::min(std::floor(factor * cellHealth), static_cast<double>(INT_MAX)));
}

Cell* CellOn(const Collider* collider) {
    return collider ? collider->gameObject().GetComponent<Cell>() : nullptr;
}

}  // namespace

void Enemy::Awake() {
    for (Cell* cell : cells) {
        cell->onKill.add(this, &Enemy::OnCellKill);
        cell->onDamage.add(this, &Enemy::OnDamage);
    }
}

void Enemy::FixedUpdate() {
    if (const Transform* target = look.get()) {
        Transform& self = transform();
        const glm::quat toward = Maths::LookRotation(target->position() - self.position());
        self.SetRotation(
            Maths::RotateTowards(self.rotation(), toward, turnSpeed * time().fixedDeltaTime));
    }
    if (body) body->SetVelocity(transform().forward() * moveSpeed);
}

void Enemy::OnCollisionEnter(const Collision& collision) {
    const ContactPoint& contact = collision.GetContact(0);
    Cell* touched = CellOn(contact.otherCollider);
    if (!touched || touched->team == Team::Enemy) return;
    touched->TakeDamage(damage, contact.point);
    if (Cell* own = CellOn(contact.thisCollider)) own->TakeDamage(damage, contact.point);
}

void Enemy::OnDestroy() {
    // The player's cells outlive the level in the pool; they must not call a destroyed enemy.
    ForgetTargets();
}

void Enemy::Prepare(Player* player) {
    if (!player || player->cells.empty() || !player->cells.front()) {
        SetEnabled(false);
        return;
    }
    Cell* first = player->cells.front();
    first->onKill.add(this, &Enemy::RemoveTarget);
    targets.emplace_back(first);
    look = &first->transform();

    for (Cell* cell : cells) {
        cell->gameObject().SetActive(true);
        cell->Prepare();
    }
    if (!cells.empty()) {
        Cell& core = *cells.front();
        fullHealth = isBoss ? BossHealth(core.maxHealth) : core.maxHealth;
        core.health = fullHealth;
    }
    mirroredHealth = fullHealth;
    worth = 0;
    for (const Cell* cell : cells)
        worth += cell->maxHealth;
    SetEnabled(true);
}

void Enemy::OnCellKill(Cell* cell) {
    cell->gameObject().SetActive(false);
    if (!cells.empty() && cell == cells.front()) Kill();
}

void Enemy::Kill() {
    ForgetTargets();
    // Killing the first cell while it lives comes back here through OnCellKill; the inner call
    // finishes the others and raises onKill, so this loop then finds nobody left alive.
    for (Cell* cell : cells)
        if (cell->health > 0) cell->Kill();
    onKill.raise(this);
}

void Enemy::OnDamage(int) {
    if (!cells.empty()) mirroredHealth = cells.front()->health;
    onDamage.raise(this);
}

void Enemy::RemoveTarget(Cell* cell) {
    cell->onKill.remove(this, &Enemy::RemoveTarget);
    targets.erase(std::remove(targets.begin(), targets.end(), Handle<Cell>(cell)), targets.end());
    look.reset();
    SetEnabled(false);
}

void Enemy::ForgetTargets() {
    // The cell it steers at may have left targets through a detector meanwhile.
    if (const Transform* target = look.get())
        if (Cell* cell = target->gameObject().GetComponent<Cell>())
            cell->onKill.remove(this, &Enemy::RemoveTarget);
    for (const Handle<Cell>& target : targets)
        if (Cell* cell = target.get()) cell->onKill.remove(this, &Enemy::RemoveTarget);
    targets.clear();
    look.reset();
}

}  // namespace cf
