#include "app/runner/Kiting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/runner/GroundSight.h"
#include "creatures/Player.h"
#include "engine/core/Maths.h"
#include "engine/core/Transform.h"
#include "world/Core.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

namespace {

constexpr glm::vec3 up{0, 1, 0};
// The bot heeds the enemies this near: as far as the creature detects targets.
constexpr float senseRadius = 15.0f;
// Closer than this the bot moves off; hurt, it keeps more room.
constexpr float keepAway = 5.0f;
constexpr float hurtKeepAway = 6.5f;
constexpr float hurtShare = 0.5f;
// A free arc this wide means the crowd is on one side: the bot backs off facing it. Narrower,
// it is being surrounded and breaks out through the widest gap at full speed.
constexpr float oneSidedDegrees = 220.0f;
// Cores within this walk are fetched while no enemy is in sight.
constexpr float coreReach = 20.0f;
// Within sight the bot only creeps, just past the stick's dead zone for turning (0.2), so the
// body keeps turning its weapons towards the nearest enemy.
constexpr float creep = 0.21f;
constexpr float walk = 0.6f;
// Backing off, the stick leans this far to the side of straight back: the retreat keeps
// cos 30° × 3 = 2.6 units a second, a runner's speed.
constexpr float leanDegrees = 30.0f;
// Turning the body back to the crowd: the stick this far ahead of it, deflected this much.
constexpr float turnAhead = 60.0f;
constexpr float turnDeflection = 0.3f;

constexpr auto Flat = &GroundSight::Flat;
constexpr auto Heading = &GroundSight::Heading;

glm::vec3 Unit(glm::vec3 v) {
    return Maths::Normalized(Flat(v));
}

}  // namespace

glm::vec3 Kiting::Direction(const Player& player, const Location& location, float health) {
    const glm::vec3 at = Flat(player.transform().position());
    std::vector<float> bearings;
    const Enemy* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Enemy* enemy : location.enemies) {
        const glm::vec3 offset = Flat(enemy->transform().position()) - at;
        const float distance = glm::length(offset);
        if (distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
        if (distance < senseRadius && distance > 1e-4f)
            bearings.push_back(GroundSight::Bearing(offset));
    }

    if (bearings.empty()) {
        if (const Core* core = GroundSight::NearestCore(location, at, coreReach))
            return Unit(core->transform().position() - at);
        return nearest ? Unit(nearest->transform().position() - at) * walk : glm::vec3(0.0f);
    }

    const float room = health < hurtShare ? hurtKeepAway : keepAway;
    if (nearestDistance >= room) return Unit(nearest->transform().position() - at) * creep;

    std::sort(bearings.begin(), bearings.end());
    float gap = bearings.front() + 360.0f - bearings.back();
    float middle = bearings.back() + gap / 2;
    for (size_t i = 1; i < bearings.size(); ++i) {
        const float between = bearings[i] - bearings[i - 1];
        if (between > gap) {
            gap = between;
            middle = bearings[i - 1] + between / 2;
        }
    }
    const glm::vec3 out = Heading(middle);
    if (gap >= oneSidedDegrees) return BackAway(player, out);
    return out;
}

glm::vec3 Kiting::BackAway(const Player& player, glm::vec3 away) {
    if (glm::dot(away, away) < 1e-6f) return away;
    const glm::vec3 face = -away;
    const glm::vec3 facing = player.model ? Unit(player.model->forward()) : face;
    const float off = Maths::SignedAngle(face, facing, up);
    const float side = off > 0 ? 1.0f : -1.0f;
    // The body turns the shorter way to the stick. Within the lean of the crowd's direction,
    // leaning to the other side of straight back makes that way pass through the crowd, so the
    // body swings about it while it backs off. Turned farther away, no backward stick brings it
    // round: the bot first turns it, the stick a little ahead of the body towards the crowd and
    // only just past the dead zone, so it hardly walks meanwhile.
    if (std::abs(off) <= leanDegrees) return Maths::AngleAxis(side * leanDegrees, up) * away;
    return Maths::AngleAxis(off - side * turnAhead, up) * face * turnDeflection;
}

}  // namespace cf
