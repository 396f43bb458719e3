#pragma once

#include "engine/tween/Sequence.h"
#include "organs/Weapon.h"

namespace cf {

class Lightning;

// A shocker: it charges a lightning, turns to a target and releases it; the bolt chains on to
// further cells in the electro's own forward cone and reach, up to maxBounces more jumps. A run
// with a target lasts cooldown seconds when it charges and half that with a bolt ready.
class Electro : public Weapon {
public:
    // Set on the template: where a ready lightning waits.
    Transform* parentPos = nullptr;
    // A full run with charging, in seconds.
    float cooldown = 1;
    // Read by nothing; kept for the template.
    float dt = 0.2f;
    // Jumps after the first one; the player's follows the upgrade level.
    int maxBounces = 0;

    void OnEnable() override;
    void OnDisable() override;

    void Use(Creature* owner) override;
    void Unload() override;

    // Starts the next run of the cycle; each run ends by starting another.
    void Shoot();
    // A new ready lightning at parentPos, or none without a pool or a parentPos.
    Lightning* GetLightning();
    // A jump of a bolt from this electro has ended: send it on, or take it back to the pool.
    void OnLightningHide(Lightning* bolt);

private:
    void GiveBack(Lightning* bolt);

    Lightning* lightning = nullptr;
    Sequence shooting;
};

}  // namespace cf
