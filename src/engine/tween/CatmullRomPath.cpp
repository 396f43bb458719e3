/*
 * Turns a start point and waypoints into a smooth curve plus a table of running chord lengths, so
 * that a fraction of distance can be turned into a curve parameter. Build must run first: it fills
 * the points PointAt indexes and the two tables ParameterAt searches. For even speed, a fraction
 * goes through ParameterAt and the result through PointAt.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace cf {

namespace {

// Closer than this, the start is taken to be the first waypoint (1e-5 units).
constexpr float samePointDistance = 1e-5f;

// At u = 0 this is exactly b and at u = 1 the terms sum to c, so neighbouring segments meet; a and
// d only bend the curve between.
glm::vec3 Segment(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float u) {
    return 0.5f * (2.0f * b + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (-a + 3.0f * b - 3.0f * c + d) * (u * u * u));
}

}  // namespace

void CatmullRomPath::Build(glm::vec3 start, const std::vector<glm::vec3>& waypoints,
                           int resolution) {
    points.clear();
    if (waypoints.empty() || glm::distance(start, waypoints.front()) >= samePointDistance)
        points.push_back(start);
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    // PointAt needs at least one segment, so a lone point is doubled into a path of zero length.
    if (points.size() < 2) points.push_back(points.back());

    // Four points at resolution 10 give 40 samples, spread over three segments; a resolution below
    // 1 counts as 1.
    const int samples = static_cast<int>(points.size()) * std::max(resolution, 1);
    sampleParameters.resize(samples);
    sampleLengths.resize(samples);
    totalLength = 0;
    glm::vec3 previous = PointAt(0.0f);
    for (int i = 1; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const glm::vec3 current = PointAt(t);
        totalLength += glm::distance(current, previous);
        previous = current;
        sampleParameters[i - 1] = t;
        sampleLengths[i - 1] = totalLength;
    }
}

glm::vec3 CatmullRomPath::PointAt(float t) const {
    const int count = static_cast<int>(points.size());
    const int segments = count - 1;
    // With four points, t = 1 gives 3, clamped to segment 2 with u = 1, so the last point is
    // reached without indexing past the end.
    const int segment =
        std::clamp(static_cast<int>(t * static_cast<float>(segments)), 0, segments - 1);
    const float u = t * static_cast<float>(segments) - static_cast<float>(segment);
    // The control before the first point is the second point itself, not its reflection: paths
    // leave their start the way the game's timings were tuned against.
    const glm::vec3 before = segment == 0 ? points[1] : points[segment - 1];
    const glm::vec3 after =
        segment + 2 < count ? points[segment + 2] : 2.0f * points[count - 1] - points[count - 2];
    return Segment(before, points[segment], points[segment + 1], after, u);
}

float CatmullRomPath::ParameterAt(float fraction) const {
    if (fraction <= 0.0f || fraction >= 1.0f || totalLength <= 0.0f)
        return std::clamp(fraction, 0.0f, 1.0f);
    const float wanted = totalLength * fraction;
    // The first sample strictly longer than wanted: repeated lengths are skipped, which keeps the
    // divisor below above zero.
    const auto after = std::upper_bound(sampleLengths.begin(), sampleLengths.end(), wanted);
    if (after == sampleLengths.end()) return 1.0f;
    const size_t i = static_cast<size_t>(after - sampleLengths.begin());
    const float parameterBefore = i > 0 ? sampleParameters[i - 1] : 0.0f;
    const float lengthBefore = i > 0 ? sampleLengths[i - 1] : 0.0f;
    // Lengths 2 at 0.25 and 6 at 0.5 with wanted 3 give 0.25 + 1/4 * 0.25 = 0.3125.
    const float parameter = parameterBefore + (wanted - lengthBefore) / (*after - lengthBefore) *
                                                  (sampleParameters[i] - parameterBefore);
    return std::clamp(parameter, 0.0f, 1.0f);
}

}  // namespace cf
