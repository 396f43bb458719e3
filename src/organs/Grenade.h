#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "creatures/Team.h"
#include "engine/core/Event.h"
#include "flow/Poolalbe.h"

namespace cf {

class Cell;
class Collider;
class MeshRenderer;
class TrailRenderer;

// A cannon's pooled shot: a one-second lob onto the spot where its target stood, hurting the
// cells of the other team it meets in flight, then a swell of its own volume that is the blast.
class Grenade : public Poolalbe {
public:
    // Set on the template.
    Team team = Team::Player;
    // The grenade's volume in flight, and the blast as it swells.
    Collider* coll = nullptr;
    TrailRenderer* trail = nullptr;
    // Raised once the grenade has shrunk away after its blast.
    Event<Grenade*> onHide;

    Grenade();
    int damage = 1;
    // Height of the arc above the straight way, in world units.
    int jumpPower = 10;
    // Set by the cannon: the blast swells the grenade to 1 + this times its size.
    float explosionRadius = 1;
    // Set on the template: the fireball the swell burns as.
    glm::vec4 fireColor{1.0f};
    float fireGlow = 0;

    void OnTriggerEnter(Collider& other) override;

    // Lobs the grenade onto where target stands now; it lands after exactly 1 s.
    void Shoot(const Cell& target);
    void Explode();
    void Hide();

private:
    void SetTrail(bool on);
    // The swell burns as a fireball: orange and lit from within, back to the shell after.
    void SetBurning(bool on);

    std::vector<MeshRenderer*> meshes;  // found once: the pool reuses the grenade
};

}  // namespace cf
