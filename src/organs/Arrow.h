#pragma once

#include "creatures/Team.h"
#include "engine/core/Event.h"
#include "flow/Poolalbe.h"

namespace cf {

class Cell;
class Collider;
class TrailRenderer;

// A bow's pooled shot: it flies straight and level over a fixed distance, hurts cells of the
// other team and passes through a number of them before it stops. The bow that took it from the
// pool hears onHide and gives it back.
class Arrow : public Poolalbe {
public:
    // Set on the template.
    Team team = Team::Player;
    Collider* coll = nullptr;
    int damage = 1;
    // Length of the flight in world units.
    float range = 20;
    // World units per second: 20 units take 1.33 s.
    float speed = 15;
    TrailRenderer* trail = nullptr;
    // Raised once the arrow has finished shrinking away.
    Event<Arrow*> onHide;

    Arrow();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Readies the arrow at its bow's model: trigger off, local pose reset, and through cells it
    // may pass before it stops.
    void Prepare(int through);
    // Flies level towards where target stands now, for range units.
    void Shoot(const Cell& target);
    // Bursts and shrinks away; an arrow already hiding only bursts.
    void Hide();

private:
    void SetTrail(bool on);

    int through = 0;
};

}  // namespace cf
