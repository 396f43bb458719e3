#pragma once

#include "creatures/Organ.h"

namespace cf {

class Cell;
class Collider;
class Transform;
class Upgrade;

// Base of the organs that hurt the other side. It owns the rule by which every weapon picks a
// target from the cells its creature has detected, and the hook through which a trigger volume
// reports a touched collider.
class Weapon : public Organ {
public:
    // The weapon's own trigger volume, where it has one.
    Collider* coll = nullptr;
    // Per hit of the weapon's own trigger volume; shots carry their own.
    int damage = 1;
    // Smallest cosine between the weapon's forward axis and the way to a target: 0.7 is a cone of
    // about 45.6 degrees.
    float incidence = 0.7f;
    // Reach in world units to the target's centre, widened by the target's radius.
    float range = 10;

    // The earliest cell of the creature's targets that lies strictly inside the cone around the
    // weapon's own forward axis, seen from from's position, and strictly within reach; none
    // without a creature or such a cell.
    Cell* FindTarget(const Transform& from) const;
    // Whether cell is still among the creature's targets: a shooting weapon fires at the target
    // it picked when its run began only if it is.
    bool IsTarget(const Cell* cell) const;
    // A collider entered one of the weapon's trigger volumes (through Damage).
    virtual void OnDamage(Collider& other);

protected:
    // Puts the model back at its resting pose (scale 1, no turn): a level torn down mid-run stops
    // the weapon's tweens wherever they were.
    void RestModel();
    // The upgrade levels when owner is the game's player; none for every other creature, whose
    // weapons keep their template's levels.
    static const Upgrade* PlayerLevels(const Creature* owner);
};

}  // namespace cf
