#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/tween/Sequence.h"
#include "organs/Weapon.h"

namespace cf {

class Arrow;

// The player's ranged weapon: it nocks an arrow, turns to a target, looses a volley of
// multiShot + 1 arrows dt apart and reloads. A run with a target lasts cooldown seconds when it
// reloads and half that with an arrow already nocked; without a target it waits a quarter.
class Bow : public Weapon {
public:
    // A full shooting run with reload, in seconds.
    float cooldown = 1;
    // Between the arrows of one volley, in seconds.
    float dt = 0.2f;
    // Extra arrows per volley; the player's follows the upgrade level.
    int multiShot = 0;
    // Cells each arrow may pass through before it stops; the player's follows the upgrade level.
    int throughShot = 0;
    // Set on the template: its id is the pool id arrows are taken under.
    Template arrowPrefab;
    // Set on the template: a child of the model where a nocked arrow sits.
    Transform* shotPoint = nullptr;
    // The running cycle.
    Sequence shooting;
    // The nocked arrow, a child of the model; none from a shot until the next reload.
    Arrow* arrow = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void Use(Creature* owner) override;
    void Unload() override;

    // Arrows it may hold at once in play: one nocked, one in the air and a volley's waiting ones.
    int ArrowsHeld() const { return 2 + std::max(0, multiShot); }
    // Starts the next run of the cycle; each run ends by starting another.
    virtual void Shoot();
    // A new nocked arrow at the shot point, or none without a pool or a template.
    Arrow* GetArrow();
    // An arrow of this bow has finished: back to the pool.
    void OnArrowHide(Arrow* shot);

protected:
    // Model and shot point: without them there is nothing to draw or nock.
    bool armed() const { return model && shotPoint; }

private:
    // An arrow of a volley on the string, waiting for its turn; a free place has no arrow.
    struct Waiting {
        Handle<Arrow> arrow;
        Handle<Cell> target;
        int volley = 0;
    };

    void Volley(const Handle<Cell>& target);
    void Loose(size_t place);

    // Kept across volleys, which may overlap: each waiting arrow's callback holds only its place.
    std::vector<Waiting> waiting;
    int volleys = 0;
    // What OnEnable told the pool to expect, taken back by OnDisable.
    int expectedArrows = 0;
};

}  // namespace cf
