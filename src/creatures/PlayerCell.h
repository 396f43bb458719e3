#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/Cell.h"

namespace cf {

class Transform;

// A cell of the player's body. Its hits go to the creature's shared health instead of its own,
// it offers places for organs, and once linked it trails the cell it follows with a short lag, so
// that the body moves like a soft chain behind its first cell.
class PlayerCell : public Cell {
public:
    // Shown only on the first cell.
    Transform* eye = nullptr;
    // The place for an organ on top of the cell.
    Transform* top = nullptr;
    // Places for organs around the cell, each where a neighbouring cell could sit.
    std::vector<Transform*> sides;
    // The cell this one follows; none for the first cell and while unlinked.
    Transform* connect = nullptr;
    // Smoothing times of the position and direction follow, in seconds.
    static constexpr float positionTime = 0.05f;
    static constexpr float forawrdTime = 0.15f;

    void Update() override;
    // Also unlinks: a cell back from the pool starts unlinked.
    void OnDisable() override;

    void TakeDamage(int damage, glm::vec3 point) override;
    // From now on this cell trails cell, keeping its present offset from it.
    void Connect(PlayerCell& cell);

private:
    glm::vec3 position{0};
    glm::vec3 offset{0};
    glm::vec3 positionVelocity{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 forwardVelocity{0};
    // Liveness of the followed cell's object, so that a destroyed one is let go, not read.
    std::weak_ptr<const int> connectLife;
};

}  // namespace cf
