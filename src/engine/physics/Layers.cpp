/*
 * Turns two hand-written lists of layer pairs into per-layer bit masks at compile time, so a
 * question about which layers meet costs an array read and a bit test. One table serves collisions
 * and queries, the other the grid separation. Layer numbers outside the enum yield zero and so
 * meet nothing.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <cstddef>
#include <utility>

namespace cf {

namespace {

using Pair = std::pair<Layers::Layer, Layers::Layer>;

// One order per pair is enough. EnemyCell with itself must stay out: CrowdGroup looks for a layer
// that separates from itself without colliding with itself.
constexpr Pair meetings[] = {
    {Layers::Default, Layers::Default},
    {Layers::Default, Layers::PlayerCell},
    {Layers::Default, Layers::EnemyCell},
    {Layers::Default, Layers::Obstacle},
    {Layers::PlayerCell, Layers::PlayerCell},
    {Layers::PlayerCell, Layers::EnemyCell},
    {Layers::PlayerCell, Layers::Obstacle},
    {Layers::EnemyCell, Layers::Obstacle},
    {Layers::PlayerDetector, Layers::EnemyCell},
    {Layers::EnemyDetector, Layers::PlayerCell},
    {Layers::PlayerWeapon, Layers::EnemyCell},
    {Layers::PlayerWeapon, Layers::EnemyProjectile},
    {Layers::EnemyProjectile, Layers::PlayerCell},
    {Layers::EnemyProjectile, Layers::PlayerShield},
    {Layers::PlayerShield, Layers::EnemyCell},
    {Layers::PlayerShield, Layers::PlayerWeapon},
    {Layers::Core, Layers::PlayerCell},
    {Layers::Tutorial, Layers::PlayerCell},
};

// Pushed apart on the physics system's own grid, not by Bullet: a crowd of enemies shoulders
// through itself for a small share of what Bullet's contacts and solver cost.
constexpr Pair separations[] = {
    {Layers::EnemyCell, Layers::EnemyCell},
};

template <std::size_t N>
constexpr std::array<uint32_t, Layers::Count> BuildMasks(const Pair (&pairs)[N]) {
    std::array<uint32_t, Layers::Count> masks{};
    for (const Pair& pair : pairs) {
        // Both directions are set: {Core, PlayerCell}, 8 and 1, puts bit 1 in masks[8] and bit 8
        // in masks[1].
        masks[pair.first] |= 1u << pair.second;
        masks[pair.second] |= 1u << pair.first;
    }
    return masks;
}

constexpr std::array<uint32_t, Layers::Count> masks = BuildMasks(meetings);
constexpr std::array<uint32_t, Layers::Count> separationMasks = BuildMasks(separations);

// Guards both the shift and the array index; Count itself is rejected.
bool Known(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

}  // namespace

bool Layers::Collide(int a, int b) {
    return (Mask(a) & Bit(b)) != 0;
}

uint32_t Layers::Bit(int layer) {
    return Known(layer) ? 1u << layer : 0u;
}

uint32_t Layers::Mask(int layer) {
    return Known(layer) ? masks[layer] : 0u;
}

uint32_t Layers::SeparationMask(int layer) {
    return Known(layer) ? separationMasks[layer] : 0u;
}

// Bits from Count upwards are ignored. Core and Tutorial together, 256 | 512, give 2, PlayerCell's
// bit.
uint32_t Layers::MaskOf(uint32_t layerBits) {
    uint32_t result = 0;
    for (int layer = 0; layer < Count; ++layer)
        if (layerBits & Bit(layer)) result |= masks[layer];
    return result;
}

}  // namespace cf
