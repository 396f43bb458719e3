#include "engine/feedback/TrailRenderer.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

namespace cf {

namespace {

constexpr float expectedFrameRate = 60.0f;

}  // namespace

glm::vec3 TrailRenderer::head() const {
    const glm::vec3 world = transform().position();
    return space ? space->InverseTransformPoint(world) : world;
}

void TrailRenderer::LateUpdate() {
    const float now = Component::time().time;
    std::erase_if(trail, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    const glm::vec3 position = head();
    // At most one point a frame lives `time` seconds: room for that at the first point, so a
    // trail on a pooled shot grows once in its life rather than a few times in every new flight.
    if (trail.capacity() == 0) trail.reserve(static_cast<size_t>(time * expectedFrameRate) + 2);
    if (trail.empty() || glm::distance(trail.back().position, position) >= minVertexDistance)
        trail.push_back(Point{position, now});
}

}  // namespace cf
