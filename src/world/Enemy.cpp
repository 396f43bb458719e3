#include "world/Enemy.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "creatures/Cell.h"
#include "creatures/Organ.h"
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

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// An enemy that has covered less than this share of its walk over a watch, with scenery at its
// side, is held there: two rocks closer together than it is wide would hold it for good.
constexpr float watchTime = 1;
constexpr float stuckShare = 0.25f;
// How near its outline the last scenery it bumped into must still be to count as holding it.
constexpr float sceneryMargin = 0.5f;
// Beyond its own width, how far a walk round scenery takes it before it heads for its target
// again: about a rock across.
constexpr float detourClearance = 2.5f;
// An enemy that the ones ahead pushed back by its whole last step got nowhere: it is stuck in a
// jam and leans on them at this share of its speed until the way opens. Walking on at full speed
// into a jam that cannot move only squeezes every row into the next, the deeper the crowd the
// deeper the overlaps.
constexpr float jamShare = 1.0f;
constexpr float jamPace = 0.2f;

}  // namespace

Enemy::Enemy() {
    // Made with the enemy, so a copy's first time out of the pool costs no allocation: the
    // location hears it die, and the boss's death and hits once more; it hunts one cell.
    onKill.reserve(2);
    onDamage.reserve(1);
    targets.Reserve(1);
}

void Enemy::Awake() {
    for (Cell* cell : cells) {
        cell->onKill.add(this, &Enemy::OnCellKill);
        cell->onDamage.add(this, &Enemy::OnDamage);
    }
}

void Enemy::FixedUpdate() {
    Transform& self = transform();
    glm::quat heading = self.rotation();
    if (const Transform* target = look.get()) {
        const float dt = time().fixedDeltaTime;
        const glm::quat toward =
            Maths::LookRotation(Heading(target->position() - self.position(), dt));
        // Most of a crowd already looks within a step's turn of its target: it faces it, and only
        // a wider turn pays for the slerp.
        const float most = turnSpeed * dt;
        const float angle = Maths::Angle(heading, toward);
        heading = angle <= most ? toward : Maths::Slerp(heading, toward, most / angle);
        self.SetRotation(heading);
    }
    // Forward from the heading just set: asking the transform would rebuild its matrix, once per
    // enemy and step.
    if (body) body->SetVelocity(heading * glm::vec3(0, 0, 1) * (moveSpeed * Pace()));
}

float Enemy::Pace() const {
    return body->heldByCrowd() >= jamShare ? jamPace : 1;
}

glm::vec3 Enemy::Heading(glm::vec3 toTarget, float dt) {
    WatchHeadway(toTarget, dt);
    if (detourLeft <= 0) return toTarget;
    detourLeft -= dt;
    return detour;
}

void Enemy::WatchHeadway(glm::vec3 toTarget, float dt) {
    if (moveSpeed <= 0) return;
    watchClock += dt;
    if (watchClock < watchTime) return;
    watchClock = 0;
    const glm::vec3 at = transform().position();
    const float moved = glm::length(Flat(at - watchFrom));
    watchFrom = at;
    if (moved >= stuckShare * moveSpeed * watchTime || !TouchingScenery()) {
        // Free again: the next time it is held it may pick either side afresh.
        if (detourLeft <= 0) detourSide = 0;
        return;
    }
    // Square to its target, on the side away from the rock it bumped into; held again, it tries
    // the other side, so a pocket of rocks cannot keep it either.
    const glm::vec3 right = Maths::Normalized(glm::vec3(toTarget.z, 0, -toTarget.x));
    if (detourSide != 0)
        detourSide = -detourSide;
    else
        detourSide = glm::dot(sceneryNormal, right) >= 0 ? 1.0f : -1.0f;
    detour = right * detourSide;
    const float turnTime = turnSpeed > 0 ? 90 / turnSpeed : 0;
    detourLeft = turnTime + (2 * reach + detourClearance) / moveSpeed;
}

bool Enemy::TouchingScenery() const {
    return touchedScenery &&
           glm::length(Flat(sceneryPoint - transform().position())) <= reach + sceneryMargin;
}

void Enemy::OnCollisionEnter(const Collision& collision) {
    const ContactPoint& contact = collision.GetContact(0);
    if (!collision.rigidbody) {
        touchedScenery = true;
        sceneryPoint = contact.point;
        sceneryNormal = contact.normal;
        return;
    }
    Cell* touched = CellOn(contact.otherCollider);
    if (!touched || touched->team == Team::Enemy) return;
    touched->TakeDamage(damage, contact.point);
    if (Cell* own = CellOn(contact.thisCollider)) own->TakeDamage(damage, contact.point);
}

void Enemy::OnDestroy() {
    // The player's cells outlive the level in the pool; they must not call a destroyed enemy.
    ForgetTargets();
}

int Enemy::Worth() const {
    int sum = 0;
    for (const Cell* cell : cells)
        sum += cell->maxHealth;
    return sum;
}

void Enemy::Prepare(Player* player) {
    if (!player || player->cells.empty() || !player->cells.front()) {
        SetEnabled(false);
        return;
    }
    Cell* first = player->cells.front();
    first->onKill.add(this, &Enemy::RemoveTarget);
    targets.Add(first);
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
    worth = Worth();
    reach = 0;
    const glm::vec3 centre = transform().position();
    for (const Cell* cell : cells) {
        reach = std::max(reach,
                         glm::length(Flat(cell->transform().position() - centre)) + cell->radius);
    }
    watchClock = 0;
    watchFrom = centre;
    touchedScenery = false;
    detourLeft = 0;
    detourSide = 0;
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
    // The location gives a dead enemy back to the pool; an archer's nocked arrow goes first.
    for (Organ* organ : organs)
        organ->Unload();
    onKill.raise(this);
}

void Enemy::OnDamage(int) {
    if (!cells.empty()) mirroredHealth = cells.front()->health;
    onDamage.raise(this);
}

void Enemy::RemoveTarget(Cell* cell) {
    cell->onKill.remove(this, &Enemy::RemoveTarget);
    targets.Remove(cell);
    look.reset();
    SetEnabled(false);
}

void Enemy::ForgetTargets() {
    // The cell it steers at may have left targets through a detector meanwhile.
    Cell* steered = nullptr;
    if (const Transform* target = look.get())
        if ((steered = target->gameObject().GetComponent<Cell>()))
            steered->onKill.remove(this, &Enemy::RemoveTarget);
    // It listens to that cell once, so it lets go of it once.
    for (const Handle<Cell>& target : targets)
        if (Cell* cell = target.get(); cell && cell != steered)
            cell->onKill.remove(this, &Enemy::RemoveTarget);
    targets.Clear();
    look.reset();
}

}  // namespace cf
