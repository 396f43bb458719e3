#pragma once

#include <glm/vec3.hpp>

namespace cf {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the next physics step
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

}  // namespace cf
