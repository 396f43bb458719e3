#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "organs/Weapon.h"

namespace cf {

class Limb;

// The melee weapon: a flexible blade that sways by itself while idle and, when a target is in
// reach, turns to it, thrusts and hurts every cell its blade's trigger volume touches. It never
// reloads; one sting with a target lasts cooldown seconds.
class Sword : public Weapon {
public:
    // One full sting, in seconds.
    float cooldown = 1;
    // Set on the template: the blade's segment chain.
    Limb* limb = nullptr;
    // The length level; the player's follows the upgrade level, others keep the template's.
    int swordLength = 0;

    void OnEnable() override;

    void Use(Creature* owner) override;
    // A cell touched by the blade takes the sword's damage, whichever side it is on.
    void OnDamage(Collider& other) override;

    // Starts the next run of the sting cycle; each run ends by starting another.
    void Sting();

private:
    glm::vec3 scale() const;

    Sequence sting;
    // The model's growth to its length level.
    Tween growth;
};

}  // namespace cf
