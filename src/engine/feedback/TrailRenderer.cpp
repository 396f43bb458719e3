#include "engine/feedback/TrailRenderer.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

namespace cf {

glm::vec3 TrailRenderer::head() const {
    const glm::vec3 world = transform().position();
    return space ? space->InverseTransformPoint(world) : world;
}

void TrailRenderer::LateUpdate() {
    const float now = Component::time().time;
    std::erase_if(trail, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    const glm::vec3 position = head();
    if (trail.empty() || glm::distance(trail.back().position, position) >= minVertexDistance)
        trail.push_back(Point{position, now});
}

}  // namespace cf
