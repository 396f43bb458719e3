#pragma once

#include "engine/physics/Collider.h"

namespace cf {

// A capsule along one of its object's axes; `height` is the full length, caps included.
class CapsuleCollider final : public Collider {
public:
    enum Direction : int { AxisX, AxisY, AxisZ };

    float radius = 0.5f;
    float height = 2.0f;
    int direction = AxisY;

protected:
    glm::vec4 WorldSize(glm::vec3 scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec4 size) const override;
    float Thickness(glm::vec4 size) const override;
};

}  // namespace cf
