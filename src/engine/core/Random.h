#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace cf {

// The scene's one seeded source. Its own generator (xoshiro128**) and conversions keep a seed's
// sequence identical on every standard library, so a seed and a script replay frame for frame.
class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }

    void SetSeed(uint64_t seed);
    uint32_t Next();
    int Range(int min, int maxExclusive);
    float Range(float min, float maxInclusive);
    float value();  // [0, 1] inclusive
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();

private:
    uint32_t state[4] = {};
};

}  // namespace cf
