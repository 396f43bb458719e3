#include "app/runner/NovicePlay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/runner/GroundSight.h"
#include "creatures/Player.h"
#include "engine/core/Maths.h"
#include "engine/core/Transform.h"
#include "world/Core.h"
#include "world/Location.h"

namespace cf {

namespace {

constexpr float reactionSeconds = 0.25f;
// A newcomer reads a screen no quicker than it reacts in the fight.
constexpr int noviceReadingFrames = 15;
// Cores this near are on the screen around the creature.
constexpr float coreSight = 20.0f;
// The wander turns the stick this fast: at the creature's 3 units a second a circle of about 11
// units, so it sweeps the ground instead of spinning on the spot.
constexpr float wanderDegreesPerSecond = 15.0f;
// After this long on one side the arc bends the other way, as a bored thumb does.
constexpr float wanderSideSeconds = 10.0f;
// Longer gaps between calls (a pause, a screen) do not turn the wander.
constexpr float longestStep = 0.1f;

constexpr auto Bearing = &GroundSight::Bearing;
constexpr auto Flat = &GroundSight::Flat;
constexpr auto Heading = &GroundSight::Heading;

}  // namespace

int NovicePlay::readingFrames() const {
    return noviceReadingFrames;
}

std::optional<UpgradeType> NovicePlay::Choose(const std::vector<UpgradeType>& offered,
                                              const std::array<int, upgradeTypeCount>& /*levels*/,
                                              float /*health*/) {
    if (offered.empty()) return std::nullopt;
    return offered.front();
}

void NovicePlay::Begin() {
    pending.clear();
    acting = glm::vec3(0.0f);
    heading.reset();
}

glm::vec3 NovicePlay::Steer(const Player& player, const Location& location, float /*health*/,
                            float now) {
    pending.push_back({now, Intent(player, location, now)});
    while (!pending.empty() && pending.front().time <= now - reactionSeconds + 1e-4f) {
        acting = pending.front().way;
        pending.pop_front();
    }
    return acting;
}

glm::vec3 NovicePlay::Intent(const Player& player, const Location& location, float now) {
    const glm::vec3 at = Flat(player.transform().position());
    if (const Core* nearest = GroundSight::NearestCore(location, at, coreSight)) {
        heading.reset();
        return Maths::Normalized(Flat(nearest->transform().position()) - at);
    }
    return Wander(player, now);
}

glm::vec3 NovicePlay::Wander(const Player& player, float now) {
    if (!heading) {
        // The arc starts the way the creature already walks.
        const glm::vec3 facing = player.model ? Flat(player.model->forward()) : glm::vec3(0, 0, 1);
        heading = glm::dot(facing, facing) > 1e-6f ? Bearing(facing) : 0.0f;
        wanderStart = now;
        lastTime = now;
    }
    const float step = std::clamp(now - lastTime, 0.0f, longestStep);
    lastTime = now;
    const bool left = static_cast<int>((now - wanderStart) / wanderSideSeconds) % 2 == 0;
    *heading += (left ? -1.0f : 1.0f) * wanderDegreesPerSecond * step;
    return Heading(*heading);
}

}  // namespace cf
