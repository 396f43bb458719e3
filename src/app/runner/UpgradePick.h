#pragma once

#include <array>
#include <optional>
#include <vector>

#include "interface/UpgradeType.h"

namespace cf {

// The bot's choice among the offered upgrades: a new weapon first (a kind it has fewer of wins),
// then what strengthens a weapon it carries, then steering; a shield and speed when its health
// runs low. Ties go to the option shown first.
class UpgradePick {
public:
    // levels: how often each kind was taken in this level; health: the share left, 0..1.
    static std::optional<UpgradeType> Choose(const std::vector<UpgradeType>& offered,
                                             const std::array<int, upgradeTypeCount>& levels,
                                             float health);

private:
    static int Score(UpgradeType type, const std::array<int, upgradeTypeCount>& levels, bool hurt);
};

}  // namespace cf
