#include "app/runner/SkilledPlay.h"

#include "app/runner/Kiting.h"
#include "app/runner/UpgradePick.h"

namespace cf {

namespace {

// A fifth of a second to read a screen before pressing: about a practised person's reaction.
constexpr int skilledReadingFrames = 12;

}  // namespace

int SkilledPlay::readingFrames() const {
    return skilledReadingFrames;
}

std::optional<UpgradeType> SkilledPlay::Choose(const std::vector<UpgradeType>& offered,
                                               const std::array<int, upgradeTypeCount>& levels,
                                               float health) {
    return UpgradePick::Choose(offered, levels, health);
}

glm::vec3 SkilledPlay::Steer(const Player& player, const Location& location, float health,
                             float /*now*/) {
    return Kiting::Direction(player, location, health);
}

}  // namespace cf
