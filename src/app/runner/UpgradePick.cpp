/*
 * Gives each offered upgrade a score from the levels taken and whether health is low, and returns
 * the highest. The priorities exist only as these numbers, so changing one shifts it against all
 * the others.
 */
#include "app/runner/UpgradePick.h"

namespace cf {

namespace {

// Below this share of its health the bot would rather survive than hit harder.
constexpr float hurtShare = 0.5f;

int LevelOf(const std::array<int, upgradeTypeCount>& levels, UpgradeType type) {
    return levels[static_cast<size_t>(type)];
}

// A strengthening is worth more the more weapons of its kind it reaches; without one it is
// worth nothing.
int Strengthens(const std::array<int, upgradeTypeCount>& levels, UpgradeType weapon) {
    // One level of the weapon gives 75, two give 80, three give 85.
    const int carried = LevelOf(levels, weapon);
    return carried > 0 ? 70 + 5 * carried : 0;
}

}  // namespace

std::optional<UpgradeType> UpgradePick::Choose(const std::vector<UpgradeType>& offered,
                                               const std::array<int, upgradeTypeCount>& levels,
                                               float health) {
    // Stays empty only when nothing is offered: the first option is taken whatever its score, even
    // 0. The strict comparison below keeps the earlier option on a tie. Health of exactly 0.5 does
    // not count as hurt.
    std::optional<UpgradeType> best;
    int bestScore = 0;
    for (UpgradeType type : offered) {
        const int score = Score(type, levels, health < hurtShare);
        if (!best || score > bestScore) {
            best = type;
            bestScore = score;
        }
    }
    return best;
}

int UpgradePick::Score(UpgradeType type, const std::array<int, upgradeTypeCount>& levels,
                       bool hurt) {
    switch (type) {
        case UpgradeType::Sword:
        case UpgradeType::Bow:
        case UpgradeType::Electro:
        case UpgradeType::Cannon:
            // 100 for a new weapon, then 80, then 60. With one Sword level another Sword (80)
            // beats SwordLength (75); with two, SwordLength (80) beats Sword (60).
            return 100 - 20 * LevelOf(levels, type);
        case UpgradeType::SwordLength:
            return Strengthens(levels, UpgradeType::Sword);
        case UpgradeType::MultiShot:
        case UpgradeType::ThroughShot:
            return Strengthens(levels, UpgradeType::Bow);
        case UpgradeType::MultiShock:
            return Strengthens(levels, UpgradeType::Electro);
        case UpgradeType::ExplosionRadius:
            return Strengthens(levels, UpgradeType::Cannon);
        case UpgradeType::Shield:
            // When hurt, 90 beats a second level of a weapon (80) but not a new one (100).
            return hurt ? 90 : 40;
        case UpgradeType::ShieldWidth:
            return LevelOf(levels, UpgradeType::Shield) > 0 ? (hurt ? 80 : 50) : 0;
        case UpgradeType::Move:
            return hurt ? 85 : 30;
        case UpgradeType::Turn:
            return 20;
    }
    return 0;
}

}  // namespace cf
