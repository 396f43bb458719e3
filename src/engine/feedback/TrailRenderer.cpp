#include "engine/feedback/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

namespace cf {

void TrailRenderer::LateUpdate() {
    const float now = Component::time().time;
    std::erase_if(trail, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    const glm::vec3 position = transform().position();
    if (trail.empty() || glm::distance(trail.back().position, position) >= minVertexDistance)
        trail.push_back(Point{position, now});
}

}  // namespace cf
