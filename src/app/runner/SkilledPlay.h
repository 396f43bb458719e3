#pragma once

#include "app/runner/Playstyle.h"

namespace cf {

// A practised player: reads a screen in a fifth of a second, picks upgrades that build its
// arsenal and kites the crowd (see Kiting and UpgradePick).
class SkilledPlay : public Playstyle {
public:
    int readingFrames() const override;
    std::optional<UpgradeType> Choose(const std::vector<UpgradeType>& offered,
                                      const std::array<int, upgradeTypeCount>& levels,
                                      float health) override;
    glm::vec3 Steer(const Player& player, const Location& location, float health,
                    float now) override;
};

}  // namespace cf
