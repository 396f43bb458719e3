#pragma once

#include "engine/core/Component.h"

namespace cf {

// The world of one level, created by Game from a location template for every build phase and
// destroyed with everything under it when the level is left. Enemies, cores and the ground come
// with the level world; until then the world holds nothing, so the win sequence's kill and collect
// steps find nothing to do.
class Location : public Component {
public:
    // The boss bar's full mark at the saved location index.
    int maxExperience() const;

    void KillEnemies();
    void CollectCores();
    void Destroy();

    int experience = 0;

private:
    void Clear();
};

}  // namespace cf
