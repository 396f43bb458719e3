#pragma once

#include <glm/vec2.hpp>

namespace cf {

// An axis-aligned rectangle. Contains takes the left and bottom edges in and leaves the right and
// top edges out, so two rectangles that share an edge never both claim a point on it.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace cf
