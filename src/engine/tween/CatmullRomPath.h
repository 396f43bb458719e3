#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace cf {

// A uniform Catmull-Rom curve through a start point and waypoints, walked at constant speed
// through a table of sampled chord lengths. The curve's parameter is split evenly over the
// segments, so without the table a path would rush through long segments.
class CatmullRomPath {
public:
    // The start is dropped when it already sits on the first waypoint. resolution is samples per
    // point: more samples follow the curve's length more closely.
    void Build(glm::vec3 start, const std::vector<glm::vec3>& waypoints, int resolution);

    // The point at curve parameter t in [0, 1].
    glm::vec3 PointAt(float t) const;
    // The curve parameter that lies at this fraction of the path's length.
    float ParameterAt(float fraction) const;
    float length() const { return totalLength; }

private:
    std::vector<glm::vec3> points;
    std::vector<float> sampleParameters;
    std::vector<float> sampleLengths;
    float totalLength = 0;
};

}  // namespace cf
