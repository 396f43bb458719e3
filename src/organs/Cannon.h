#pragma once

#include "engine/tween/Sequence.h"
#include "organs/Weapon.h"

namespace cf {

class Grenade;

// The heavy weapon: it loads a grenade, squats and lobs it onto the spot where its target stood,
// without turning, since the grenade flies there by itself. The blast grows with the
// explosion-radius level. A run with a target lasts cooldown seconds when it loads and half that
// with a grenade already loaded.
class Cannon : public Weapon {
public:
    // Set on the template: where a loaded grenade waits.
    Transform* parentPos = nullptr;
    // A full run with loading, in seconds.
    float cooldown = 2;
    // Read by nothing; kept for the template.
    float dt = 0.2f;
    // The explosion-radius level; the player's follows the upgrade level.
    int explosionRadiusRate = 0;

    void OnEnable() override;
    void OnDisable() override;

    void Use(Creature* owner) override;
    void Unload() override;

    // Starts the next run of the cycle; each run ends by starting another.
    void Shoot();
    // A new loaded grenade at parentPos, or none without a pool or a parentPos.
    Grenade* GetGrenade();
    void OnGrenadeHide(Grenade* shot);

private:
    Grenade* grenade = nullptr;
    Sequence shooting;
};

}  // namespace cf
