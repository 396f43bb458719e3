/*
 * Checks and mends the links that join a body's places into a tree rooted at place 0. Each place
 * has a position and the index of its parent; place 0 has -1. A sound body keeps its places more
 * than radiusMin apart, each within radiusMax of its parent, with every chain ending at place 0.
 * Repair leaves sound data alone and otherwise drops what can't be reached, relinks the rest by
 * shortest chains and renumbers it.
 */
#include "creatures/BodyLinks.h"

#include <cmath>
#include <deque>

#include <glm/geometric.hpp>

namespace cf {

namespace {

bool Finite(glm::vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float Squared(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

// Counts the links from j to place 0, or gives -1 for a broken chain. With indices {-1, 0, 1},
// place 2 goes to 1 and then 0, which is 2 steps.
int BodyLinks::Range(const std::vector<int>& indices, int j) {
    const int count = static_cast<int>(indices.size());
    int steps = 0;
    // A chain longer than the list must have passed some place twice.
    while (j != 0) {
        if (j < 0 || j >= count || steps >= count) return -1;
        j = indices[j];
        ++steps;
    }
    return steps;
}

bool BodyLinks::IsSound(const std::vector<glm::vec3>& points, const std::vector<int>& indices,
                        float radiusMin, float radiusMax) {
    if (points.size() != indices.size()) return false;
    if (points.empty()) return true;
    if (indices[0] != -1) return false;
    const int count = static_cast<int>(points.size());
    for (int k = 0; k < count; ++k) {
        if (!Finite(points[k])) return false;
        for (int m = 0; m < k; ++m)
            if (Squared(points[k], points[m]) <= radiusMin * radiusMin) return false;
        if (k == 0) continue;
        const int parent = indices[k];
        if (parent < 0 || parent >= count || parent == k) return false;
        if (Squared(points[k], points[parent]) > radiusMax * radiusMax) return false;
        // Parents can each be valid and still form a loop: in {-1, 2, 1} places 1 and 2 point at
        // each other and never reach 0.
        if (Range(indices, k) < 0) return false;
    }
    return true;
}

// Returns true only if it rewrote the lists. If place 0 isn't finite nothing can be reached, and
// both lists end up empty.
bool BodyLinks::Repair(std::vector<glm::vec3>& points, std::vector<int>& indices, float radiusMin,
                       float radiusMax) {
    if (IsSound(points, indices, radiusMin, radiusMax)) return false;
    const int count = static_cast<int>(points.size());

    // Places that can stay at all: finite, and not on top of an earlier one.
    std::vector<bool> usable(count, false);
    for (int k = 0; k < count; ++k) {
        if (!Finite(points[k])) continue;
        usable[k] = true;
        // Only places that stay count here, so a dropped one doesn't push out its later
        // neighbours.
        for (int m = 0; m < k && usable[k]; ++m)
            if (usable[m] && Squared(points[k], points[m]) <= radiusMin * radiusMin)
                usable[k] = false;
    }

    // Links to place 0 along neighbours, breadth first.
    std::vector<int> range(count, -1);
    if (count > 0 && usable[0]) {
        range[0] = 0;
        std::deque<int> open{0};
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            for (int k = 0; k < count; ++k) {
                if (!usable[k] || range[k] >= 0) continue;
                if (Squared(points[k], points[at]) > radiusMax * radiusMax) continue;
                // The queue works through places in order of distance, so the first range a place
                // gets is its shortest.
                range[k] = range[at] + 1;
                open.push_back(k);
            }
        }
    }

    // A parent exactly one step nearer to place 0 rules out loops. Unreached places have range -1
    // and can't match, as k is at least 1 step away.
    auto onShortestChain = [&](int k, int parent) {
        return parent >= 0 && parent < count && parent != k && range[parent] == range[k] - 1 &&
               Squared(points[k], points[parent]) <= radiusMax * radiusMax;
    };
    std::vector<int> parents(count, -1);
    for (int k = 1; k < count; ++k) {
        if (range[k] < 0) continue;
        // The old parent is preferred if it still fits, to change as little as possible. The index
        // list may be shorter than the points.
        const int old = k < static_cast<int>(indices.size()) ? indices[k] : -1;
        if (onShortestChain(k, old)) {
            parents[k] = old;
            continue;
        }
        for (int m = 0; m < count && parents[k] < 0; ++m)
            if (onShortestChain(k, m)) parents[k] = m;
    }

    // If place 2 of four is dropped, the new numbers are 0, 1, -1, 2. Numbering finishes before
    // the links are written because a parent may come later in the list than its child.
    std::vector<int> renumbered(count, -1);
    std::vector<glm::vec3> keptPoints;
    for (int k = 0; k < count; ++k) {
        if (range[k] < 0) continue;
        renumbered[k] = static_cast<int>(keptPoints.size());
        keptPoints.push_back(points[k]);
    }
    std::vector<int> keptIndices;
    for (int k = 0; k < count; ++k)
        if (range[k] >= 0) keptIndices.push_back(k == 0 ? -1 : renumbered[parents[k]]);

    points = std::move(keptPoints);
    indices = std::move(keptIndices);
    return true;
}

}  // namespace cf
