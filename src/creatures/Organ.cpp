#include "creatures/Organ.h"

#include "creatures/Creature.h"

namespace cf {

void Organ::Use(Creature* owner) {
    creature = owner;
    if (!onTop || !owner) return;
    const std::optional<UpgradeType> weapon = Strengthens(type);
    if (!weapon) return;
    // Index loop: a weapon's Use may not add organs, but it must not invalidate us if it does.
    for (size_t i = 0; i < owner->organs.size(); ++i) {
        Organ* organ = owner->organs[i];
        if (organ != this && organ->type == *weapon) organ->Use(owner);
    }
}

std::optional<UpgradeType> Organ::Strengthens(UpgradeType kind) {
    switch (kind) {
        case UpgradeType::SwordLength:
            return UpgradeType::Sword;
        case UpgradeType::ShieldWidth:
            return UpgradeType::Shield;
        case UpgradeType::MultiShot:
        case UpgradeType::ThroughShot:
            return UpgradeType::Bow;
        case UpgradeType::MultiShock:
            return UpgradeType::Electro;
        case UpgradeType::ExplosionRadius:
            return UpgradeType::Cannon;
        default:
            return std::nullopt;
    }
}

}  // namespace cf
