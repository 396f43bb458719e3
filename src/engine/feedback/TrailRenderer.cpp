#include "engine/feedback/TrailRenderer.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

namespace cf {

namespace {

// At most one point a frame: half a second of them at 60 frames a second, more than a shot's
// trail lives. Room made with the trail, while its shot is made for the pool, so the first
// flight grows nothing.
constexpr size_t keptPoints = 32;

}  // namespace

TrailRenderer::TrailRenderer() {
    trail.reserve(keptPoints);
}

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
