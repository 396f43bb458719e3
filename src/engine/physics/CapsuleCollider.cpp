/*
 * Works out a capsule's world radius, cap-centre distance and axis from its object's scale, then
 * builds the matching Bullet shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <glm/common.hpp>

namespace cf {

glm::vec4 CapsuleCollider::WorldSize(glm::vec3 scale) const {
    const int axis = glm::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    // The larger of the two scales across the axis sets the radius: radius 0.5 and height 2 along
    // y under scale (1, 3, 2) give across 2, r 1 and between 6 - 2 = 4.
    const float across = glm::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = glm::max(minimumSize, radius * across);
    // Bullet measures a capsule between its cap centres; a height below two radii is a ball.
    const float between = glm::max(0.0f, height * s[axis] - 2.0f * r);
    return {r, between, 0, static_cast<float>(axis)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(glm::vec4 size) const {
    switch (static_cast<int>(size.w)) {
        case AxisX:
            return std::make_unique<btCapsuleShapeX>(size.x, size.y);
        case AxisZ:
            return std::make_unique<btCapsuleShapeZ>(size.x, size.y);
        default:
            return std::make_unique<btCapsuleShape>(size.x, size.y);
    }
}

float CapsuleCollider::Thickness(glm::vec4 size) const {
    return size.x;
}

}  // namespace cf
