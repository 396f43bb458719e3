#pragma once

#include <glm/vec3.hpp>

namespace cf {

// A half-line from origin along direction; direction is unit length where the engine makes one.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cf
