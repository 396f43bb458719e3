/*
 * Gives the bots their ground-plane geometry. Heading and Bearing are inverses for unit
 * directions, and NearestCore ignores height by flattening both points.
 */
#include "app/runner/GroundSight.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Maths.h"
#include "engine/core/Transform.h"
#include "world/Core.h"
#include "world/Location.h"

namespace cf {

glm::vec3 GroundSight::Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 GroundSight::Heading(float degrees) {
    const float radians = degrees * Maths::deg2Rad;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

float GroundSight::Bearing(glm::vec3 way) {
    // With x as the first argument, (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
    return std::atan2(way.x, way.z) * Maths::rad2Deg;
}

const Core* GroundSight::NearestCore(const Location& location, glm::vec3 at, float reach) {
    const Core* nearest = nullptr;
    // Starting from reach makes the limit exclusive; among equally near cores the first listed
    // wins.
    float nearestDistance = reach;
    for (const Core* core : location.cores) {
        const float distance = glm::length(Flat(core->transform().position()) - Flat(at));
        if (distance < nearestDistance) {
            nearest = core;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace cf
