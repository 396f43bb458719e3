#pragma once

#include <algorithm>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace cf {

// A fading ribbon behind a moving object: while emitting it drops a point wherever its object
// has moved minVertexDistance from the last one, and every point dies `time` seconds after it was
// dropped (game time, so a pause freezes the trail). The renderer draws the points oldest first,
// then the object's current position while emitting, with width and colour running from end
// (oldest) to start (newest).
class TrailRenderer : public Component {
public:
    TrailRenderer();

    struct Point {
        glm::vec3 position{0.0f};
        float time = 0.0f;  // the scene's game time when it was dropped
    };

    float time = 0.3f;  // seconds a point lives: the length of the trail in time
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // When set, points are kept in this transform's local units instead of the world: a canvas's
    // root, whose trails the UI pass draws over everything in canvas space.
    Transform* space = nullptr;

    void LateUpdate() override;

    // Forgets every point at once.
    void Clear() { trail.clear(); }
    const std::vector<Point>& points() const { return trail; }
    // Where the object is now, in the trail's space.
    glm::vec3 head() const;
    // The trail as drawn at game time now, oldest first and the head last while emitting: each
    // point with its width and colour, faded by its age.
    template <class Visit>
    void Sample(float now, Visit&& visit) const {
        auto add = [&](glm::vec3 position, float age) {
            const float f = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
            visit(position, startWidth + (endWidth - startWidth) * f,
                  startColor + (endColor - startColor) * f);
        };
        for (const Point& point : trail)
            if (now - point.time < time) add(point.position, now - point.time);
        if (emitting) add(head(), 0);
    }

private:
    std::vector<Point> trail;
};

}  // namespace cf
