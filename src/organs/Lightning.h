#pragma once

#include "creatures/Team.h"
#include "engine/core/Event.h"
#include "flow/Poolalbe.h"

namespace cf {

class Cell;
class Collider;
class TrailRenderer;

// An electro's pooled bolt. Each jump runs to where its target stood along a zig-zag of chains
// legs and hurts every cell of the other team it touches on the way; at the end of a jump it
// calls back its electro, which sends it on to the next cell or takes it back.
class Lightning : public Poolalbe {
public:
    // Set on the template.
    Team team = Team::Player;
    Collider* coll = nullptr;
    TrailRenderer* trail = nullptr;
    // Raised at the end of every jump; after the last one, once the bolt has faded.
    Event<Lightning*> onHide;

    Lightning();
    // Read by nothing; kept for the template.
    float speed = 15;
    int damage = 1;
    // Jumps left after the current one; lowered at the start of each jump.
    int bounces = 0;
    // Straight legs of one jump; at least one is made.
    int chains = 3;

    void OnTriggerEnter(Collider& other) override;

    // One jump of duration seconds to where target stands now.
    void Shoot(const Cell& target, float duration);
    // Ends a jump: after the last one the bolt fades before it calls back.
    void Hide();

private:
    void SetTrail(bool on);
};

}  // namespace cf
