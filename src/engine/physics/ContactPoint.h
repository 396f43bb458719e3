#pragma once

#include <glm/vec3.hpp>

namespace cf {

class Collider;

// One point of a touch, seen from the collider whose handler receives it.
struct ContactPoint {
    glm::vec3 point{0.0f};   // world space, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, from otherCollider towards thisCollider
    float separation = 0;    // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace cf
