#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Template.h"

namespace cf {

class Creature;
class EnemyBow;
class Transform;
class Scene;

// The armed organs of the ranged and guarding kinds, pooled under their kind's name, and the bow
// an enemy archer carries. Each model is the size of a cell, so a weapon sits where a neighbouring
// cell would; every model rests at scale 1 and zero rotation, which the weapons' recoils return
// to.
class WeaponTemplates {
public:
    // A flat wooden ring with a white string across it, the arrow nocked along its middle.
    static Template Bow();
    // A blue plate with a gold boss, its volume a little in front of it.
    static Template Shield();
    // A cyan coil under a charged ball with a gold ring wobbling round it; the bolt waits on top.
    static Template Electro();
    // An iron ball with a mortar barrel raised towards the front; the grenade waits in the muzzle.
    static Template Cannon();

    // Hangs an archer's bow on an enemy at position (the enemy's own space) with the volume that
    // finds the player's cells for it. The enemy is the bow's creature for good.
    static EnemyBow& ArmArcher(Scene& scene, Transform& root, Creature& owner, glm::vec3 position);
};

}  // namespace cf
