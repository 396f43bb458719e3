#pragma once

#include "engine/physics/Collider.h"

namespace cf {

// A ball; under a non-uniform scale its radius follows the largest axis.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

protected:
    glm::vec4 WorldSize(glm::vec3 scale) const override;
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec4 size) const override;
    bool Resize(btCollisionShape& shape, glm::vec4 size) const override;
    float Thickness(glm::vec4 size) const override;
};
// A crowd's cells are balls, each read by the sync in every step: one cache line each.
static_assert(sizeof(SphereCollider) == 64);

}  // namespace cf
