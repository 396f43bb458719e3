#pragma once

#include <glm/vec3.hpp>

#include "creatures/Creature.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace cf {

class Player;

// A creature of cells that the location spawns around the player. It steers at the player's
// first cell and walks straight ahead at its own speed, round scenery that holds it; it hurts the
// player's cells by touching them and takes the same damage on its own touching cell. Each of its
// cells can be shot off alone; it dies with its first cell. Its cell subscriptions are made once
// and last across reuse from the pool.
class Enemy : public Creature {
public:
    // Dealt on contact, to the touched cell and to the enemy's own touching cell.
    int damage = 1;
    // Set on the boss template: its first cell gets more health on later locations.
    bool isBoss = false;
    // Raised when the enemy dies; the re-entrant kill of Kill() may raise it twice, and only
    // handlers still subscribed hear the second.
    Event<Enemy*> onKill;
    // Raised after any of its cells announces a hit.
    Event<Enemy*> onDamage;

    Enemy();
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;

    // The first cell's health as last mirrored: before the hit that was announced last.
    int health() const { return mirroredHealth; }
    // The first cell's full health as Prepare set it, raised for the boss.
    int maxHealth() const { return fullHealth; }
    // Sum of maxHealth over all its cells: the cores it drops and what it adds to the boss bar.
    int experience() const { return worth; }
    // The same sum counted afresh, so it can be read on a copy that was never prepared.
    int Worth() const;

    // Readies a placed enemy to hunt the player; with no player cell to hunt it stays off.
    void Prepare(Player* player);
    virtual void OnCellKill(Cell* cell);
    virtual void Kill();
    virtual void OnDamage(int damage);

private:
    // The player's first cell died: nothing left to steer at.
    void RemoveTarget(Cell* cell);
    void ForgetTargets();
    // Where it heads this step: at its target, or along the scenery it is walking round.
    glm::vec3 Heading(glm::vec3 toTarget, float dt);
    void WatchHeadway(glm::vec3 toTarget, float dt);
    bool TouchingScenery() const;
    // Its share of its full speed this step: less while it is stuck in a jam.
    float Pace() const;

    int mirroredHealth = 0;
    int fullHealth = 0;
    int worth = 0;
    // What the enemy steers at: the player's first cell.
    Handle<Transform> look;

    // How far its cells reach from its centre on the ground, set by Prepare.
    float reach = 0;
    // Its headway over the last watch, and the last scenery it bumped into.
    float watchClock = 0;
    glm::vec3 watchFrom{0.0f};
    bool touchedScenery = false;
    glm::vec3 sceneryPoint{0.0f};
    glm::vec3 sceneryNormal{0.0f};
    // A walk round scenery: its direction, the time left, and the side it took (+1 right, -1
    // left), kept while it stays stuck so that a second try goes the other way.
    glm::vec3 detour{0.0f};
    float detourLeft = 0;
    float detourSide = 0;
};

}  // namespace cf
