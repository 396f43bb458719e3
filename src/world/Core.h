#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "flow/Poolalbe.h"

namespace cf {

class Collider;
class Player;
class TrailRenderer;

// An experience pickup. A killed enemy scatters one per point of its experience; each hops out,
// lies on the ground, and once the player's body touches it flies to the player, pays its
// experience (and as much money), shrinks away and tells its owner, who pools it.
class Core : public Poolalbe {
public:
    // Set on the template: the pickup volume, on only while the core lies on the ground.
    Collider* coll = nullptr;
    // Set on the template: its trail time is also how long the final shrink takes.
    TrailRenderer* trail = nullptr;
    // Given to the player by this core, as experience and as money.
    int experience = 1;
    // Raised when the core has finished shrinking.
    Event<Core*> onHide;

    Core();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // One hop of height 2 to a random point up to 3 units away on the ground; collectable once it
    // lands.
    void Drop();
    // Flies, after delay seconds, to 1 unit above the player's origin and pays there; level-ups
    // only with levelUp. A core already on its way (or paid and shrinking) ignores it: the win
    // collects every core its location still lists, and that may include one picked up in play.
    void Collect(Player* player, bool levelUp, float delay);
    void Hide();
    // From the end of its flight, where it pays, until it is dropped again. Its eased flight may
    // already stand within a hair of the player a frame before it ends: only this tells when it
    // paid.
    bool paid() const { return hasPaid; }

private:
    void SetTrail(bool on);

    // Who the core flies to, and whether its pay may level up, while it is collected.
    Handle<Player> collector;
    bool collectLevelsUp = false;
    // From the pickup until the core is dropped again: a core pays once per drop.
    bool collecting = false;
    bool hasPaid = false;
};

}  // namespace cf
