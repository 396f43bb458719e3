#pragma once

#include "engine/physics/Collider.h"

namespace cf {

// A box of `size` (full edge lengths) in its object's axes.
class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    glm::vec4 WorldSize(glm::vec3 scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec4 worldSize) const override;
    float Thickness(glm::vec4 worldSize) const override;
};

}  // namespace cf
