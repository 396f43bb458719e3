/*
 * Empties the frame's lists and packs the points of all trails into one shared array, with a range
 * per trail.
 */
#include "render/DrawList.h"

namespace cf {

void DrawList::Clear() {
    for (auto& list : meshes)
        list.clear();
    for (auto& list : decals)
        list.clear();
    for (auto& list : transparentMeshes)
        list.clear();
    spheres.clear();
    shadows.clear();
    particles.clear();
    trailPoints.clear();
    trails.clear();
}

void DrawList::AddTrail(const std::vector<TrailPoint>& points) {
    if (points.size() < 2) return;
    // Taken before the points are appended: with 5 stored, a trail of 3 gets {5, 3}.
    trails.push_back(
        {static_cast<uint32_t>(trailPoints.size()), static_cast<uint32_t>(points.size())});
    trailPoints.insert(trailPoints.end(), points.begin(), points.end());
}

}  // namespace cf
