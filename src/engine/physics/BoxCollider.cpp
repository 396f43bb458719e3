#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <glm/common.hpp>

namespace cf {

namespace {

// Bullet keeps a box's margin inside its half extents; its default of 0.04 would turn a box
// thinner than 0.08 inside out, so thin boxes get a fifth of their half thickness instead.
constexpr float marginShare = 0.2f;

}  // namespace

glm::vec4 BoxCollider::WorldSize(glm::vec3 scale) const {
    return {glm::max(glm::vec3(minimumSize), 0.5f * glm::abs(size * scale)), 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(glm::vec4 worldSize) const {
    auto box = std::make_unique<btBoxShape>(btVector3(worldSize.x, worldSize.y, worldSize.z));
    box->setMargin(glm::min(box->getMargin(), marginShare * Thickness(worldSize)));
    return box;
}

float BoxCollider::Thickness(glm::vec4 worldSize) const {
    return glm::min(worldSize.x, glm::min(worldSize.y, worldSize.z));
}

}  // namespace cf
