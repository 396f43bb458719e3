#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "creatures/Team.h"
#include "engine/core/Event.h"
#include "flow/Poolalbe.h"

namespace cf {

class MeshRenderer;

// A piece of a creature's body: what weapons hit, what flashes when hit and bursts when killed.
// The cell reports both to whoever subscribed; what happens to a dead cell is its owner's call.
class Cell : public Poolalbe {
public:
    Team team = Team::Player;
    // The meshes that flash when the cell is hit.
    std::vector<MeshRenderer*> models;
    // Colour and start size of the particles of a hit or a kill.
    glm::vec4 killColor{1, 1, 1, 1};
    float killSize = 1;
    // 0 means dead.
    int health = 1;
    // Health given by Prepare.
    int maxHealth = 1;
    // Depth of the breathing pulse along local z, as a fraction of the cell's scale.
    float deltaScale = 0.1f;
    // World units; weapons widen their reach by it.
    float radius = 0.5f;
    // Raised once when the cell dies.
    Event<Cell*> onKill;
    // Raised on every accepted hit with its damage, before health changes.
    Event<int> onDamage;

    Cell();

    bool alive() const { return health > 0; }

    // Ends the breathing pulse: the cell is going back into the pool.
    void OnDisable() override;

    // Full health and a breathing pulse out of step with every other cell.
    void Prepare();
    // point is where the hit landed, in world space.
    virtual void TakeDamage(int damage, glm::vec3 point);
    virtual void Kill();
    // Flashes the meshes for 0.15 s of game time; a new flash extends a running one.
    void GlowOn();

private:
    void GlowOff();
    void SetGlow(float value);
};

}  // namespace cf
