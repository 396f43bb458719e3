#pragma once

#include <glm/vec3.hpp>

#include "organs/Weapon.h"

namespace cf {

// A guard with no attack cycle: an arrow of either team that touches its volume is stopped, and
// an enemy cell that touches it is knocked away along the shield's facing while its enemy is
// stunned. The shield then recoils, shut for three quarters of its cooldown, and deals no damage.
class Shield : public Weapon {
public:
    // Size of the impulse given to a touched enemy's body.
    float force = 20;
    // The shield stays shut for 3/4 of it after a push, in seconds.
    float cooldown = 1;
    // The width level; the player's follows the upgrade level, others keep the template's.
    int shieldWidth = 0;

    void OnEnable() override;

    void Use(Creature* owner) override;
    void OnDamage(Collider& other) override;

    // Wider and taller by a fifth per width level, never deeper.
    glm::vec3 scale() const;
};

}  // namespace cf
