#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace cf {

// One of the nine ground tiles of a location. It scatters its obstacles once, before its first
// frame, at random inside fixed bands of its quadrants, and keeps them through every re-lay.
class Tile : public Component {
public:
    // Set on the tile: the obstacle it copies.
    Template prefab;
    // One direction per obstacle of a layer: the signs of x and z pick the quadrant, the
    // magnitudes scale the position.
    std::vector<glm::vec3> grid = std::vector<glm::vec3>(4, glm::vec3(0.0f));
    // Per obstacle layer: the local height of its obstacles.
    std::vector<float> depths = std::vector<float>(3, 0.0f);
    // Per layer: the clear band (x, z) kept free along the tile's centre lines.
    std::vector<glm::vec2> offsets = std::vector<glm::vec2>(3, glm::vec2(0.0f));

    void Start() override;

    // Half the edge of a tile of the current location.
    float size() const;
    // Four obstacles, one per grid entry, at local height deep.
    void GenerateObstacles(float deep, glm::vec2 offset);
};

}  // namespace cf
