/*
 * Sizes a Bullet sphere from a scaled radius, which size.x carries from WorldSize to the other
 * methods.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <glm/common.hpp>

namespace cf {

glm::vec4 SphereCollider::WorldSize(glm::vec3 scale) const {
    // Mirrored axes count by magnitude: scale (1, -3, 2) multiplies the radius by 3.
    const glm::vec3 s = glm::abs(scale);
    return {glm::max(minimumSize, radius * glm::max(s.x, glm::max(s.y, s.z))), 0, 0, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(glm::vec4 size) const {
    return std::make_unique<btSphereShape>(size.x);
}

bool SphereCollider::Resize(btCollisionShape& shape, glm::vec4 size) const {
    // The cast relies on the shape being a sphere, as MakeShape builds.
    static_cast<btSphereShape&>(shape).setUnscaledRadius(size.x);
    return true;
}

float SphereCollider::Thickness(glm::vec4 size) const {
    return size.x;
}

}  // namespace cf
