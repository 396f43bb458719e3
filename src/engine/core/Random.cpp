#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace cf {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x);
    uint64_t b = SplitMix(x);
    state[0] = static_cast<uint32_t>(a);
    state[1] = static_cast<uint32_t>(a >> 32);
    state[2] = static_cast<uint32_t>(b);
    state[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::Next() {
    const uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::value() {
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw at a time: the order of a call's arguments is the compiler's to choose, and
        // the browser build's compiler drew them the other way round, so the same seed spawned
        // each enemy with x and z swapped. z first is the order the desktop always drew.
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

}  // namespace cf
