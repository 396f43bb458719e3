#include "render/ViewFrustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace cf {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
    const glm::mat4 rows = glm::transpose(viewProjection);
    // Clip space keeps -w <= x, y, z <= w; the depth's lower bound also holds a 0..w projection.
    for (int axis = 0; axis < 3; ++axis) {
        planes[2 * axis] = rows[3] + rows[axis];
        planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0) plane /= length;
    }
}

bool ViewFrustum::Sees(glm::vec3 centre, float radius) const {
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

}  // namespace cf
