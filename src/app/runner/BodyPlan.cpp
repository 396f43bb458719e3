#include "app/runner/BodyPlan.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "creatures/Player.h"
#include "engine/core/Grid.h"
#include "engine/core/Transform.h"
#include "interface/Scheme.h"

namespace cf {

namespace {

// The build mode takes drawn points up to 1.25 grid radii from the creature; staying a little
// inside keeps a rounding of the pointer from missing the edge.
constexpr float reachShare = 1.2f;

bool Refused(glm::vec3 place, const std::vector<glm::vec3>& refused) {
    return std::any_of(refused.begin(), refused.end(),
                       [&](glm::vec3 other) { return glm::distance(other, place) < 0.01f; });
}

}  // namespace

std::optional<glm::vec3> BodyPlan::Next(const Scheme& scheme, const Player& player,
                                        const std::vector<glm::vec3>& refused) {
    const glm::vec3 centre = player.transform().position();
    if (scheme.points.empty()) return centre;
    if (!player.grid) return std::nullopt;
    const Grid& grid = *player.grid;
    const glm::vec3 first = scheme.points.front();
    std::optional<glm::vec3> best;
    float bestDistance = 0;
    for (glm::vec3 point : scheme.points) {
        const glm::ivec2 cell = grid.WorldToCell(point);
        // Every neighbour of a hexagonal grid lies within one step along each cell axis.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::vec3 place = grid.CellToWorld(cell + glm::ivec2(dx, dy));
                if (glm::distance(place, centre) > player.gridRadius * reachShare) continue;
                if (scheme.Nearest(place) < 0 || Refused(place, refused)) continue;
                const float distance = glm::distance(place, first);
                if (!best || distance < bestDistance - 1e-4f) {
                    best = place;
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}

}  // namespace cf
