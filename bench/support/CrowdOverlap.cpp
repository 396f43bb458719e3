/*
 * Gathers the live cells of a location's enemies as balls, sorts them along x and sweeps for pairs
 * of different enemies that overlap on the ground plane, then sums the depths up as a mean, a 99th
 * percentile and a maximum. The lists are members refilled on each call, so one meter must not
 * measure on two threads at once.
 */
#include "support/CrowdOverlap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

CrowdOverlap CrowdOverlapMeter::Measure(const Location& location) {
    balls.clear();
    float widest = 0;
    for (size_t e = 0; e < location.enemies.size(); ++e)
        for (const Cell* cell : location.enemies[e]->cells) {
            if (!cell->alive() || !cell->gameObject().activeInHierarchy()) continue;
            balls.push_back({cell->transform().position(), cell->radius, static_cast<int>(e)});
            widest = std::max(widest, cell->radius);
        }
    // Sorted along x, each ball is compared only with those within two of the widest radii.
    order.resize(balls.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return balls[a].centre.x < balls[b].centre.x; });
    depths.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        const Ball& a = balls[order[i]];
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Ball& b = balls[order[j]];
            // Touching needs a gap below the sum of two radii, at most twice the widest, and later
            // balls lie further along x still.
            if (b.centre.x - a.centre.x >= 2 * widest) break;
            if (a.owner == b.owner) continue;
            const glm::vec3 apart = b.centre - a.centre;
            const float reach = a.radius + b.radius;
            // Height is ignored.
            const float distance = std::sqrt(apart.x * apart.x + apart.z * apart.z);
            if (distance >= reach) continue;
            // Radii 0.5 and 0.4 at distance 0.6 give 0.3 / 0.4 = 0.75; concentric equal balls give
            // 2.
            depths.push_back((reach - distance) / std::min(a.radius, b.radius));
        }
    }
    CrowdOverlap result;
    result.touchingPairs = static_cast<long>(depths.size());
    if (depths.empty()) return result;
    double sum = 0;
    for (double depth : depths)
        sum += depth;
    result.meanOverlap = sum / static_cast<double>(depths.size());
    std::sort(depths.begin(), depths.end());
    // Of 200 sorted depths this takes index 198; with 100 or fewer it equals the worst.
    result.p99Overlap = depths[std::min(depths.size() - 1, depths.size() * 99 / 100)];
    result.worstOverlap = depths.back();
    return result;
}

}  // namespace cf
