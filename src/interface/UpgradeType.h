/*
 * Defines the upgrade kinds and converts between them and their names, with the enum value as the
 * index into the name table.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cf {

// The upgrade kinds. Each name is also the pool id of the organ template that attaches it.
enum class UpgradeType {
    // Values run from 0 without gaps, because they index arrays of upgradeTypeCount entries.
    Sword,
    Bow,
    Shield,
    Electro,
    Move,
    Turn,
    SwordLength,
    ShieldWidth,
    MultiShot,
    ThroughShot,
    MultiShock,
    Cannon,
    ExplosionRadius,
};

constexpr int upgradeTypeCount = 13;

// Must keep the enum's order, or both conversions would pair kinds with wrong names.
constexpr std::array<std::string_view, upgradeTypeCount> upgradeTypeNames = {
    "Sword",      "Bow",         "Shield",         "Electro",   "Move",
    "Turn",       "SwordLength", "ShieldWidth",    "MultiShot", "ThroughShot",
    "MultiShock", "Cannon",      "ExplosionRadius"};

constexpr std::string_view NameOf(UpgradeType type) {
    const auto index = static_cast<size_t>(type);
    return index < upgradeTypeNames.size() ? upgradeTypeNames[index] : std::string_view();
}

// Matches the exact spelling, including case; an unknown name gives nullopt.
constexpr std::optional<UpgradeType> UpgradeTypeNamed(std::string_view name) {
    for (int i = 0; i < upgradeTypeCount; ++i)
        if (upgradeTypeNames[i] == name) return static_cast<UpgradeType>(i);
    return std::nullopt;
}

}  // namespace cf
