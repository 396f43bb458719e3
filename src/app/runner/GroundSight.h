#pragma once

#include <glm/vec3.hpp>

namespace cf {

class Core;
class Location;

// How both bots read the ground around their creature: everything flattened onto the ground plane,
// directions as compass bearings in degrees (0 along +z, 90 along +x).
class GroundSight {
public:
    static glm::vec3 Flat(glm::vec3 v);
    static glm::vec3 Heading(float degrees);
    static float Bearing(glm::vec3 way);
    // The core lying nearest to at (on the ground plane) closer than reach, or none.
    static const Core* NearestCore(const Location& location, glm::vec3 at, float reach);
};

}  // namespace cf
