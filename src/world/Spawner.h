#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace cf {

class Cell;
class Location;
class Player;
class Transform;

// Spawns enemies from a spawn point on a fixed period while it is enabled, with a marker that
// grows before each one. Its enemies count against the location's limit but never fill the boss
// bar.
class Spawner : public Component {
public:
    // Set on the template: lends its kill colour and size to the spawn burst.
    Cell* cell = nullptr;
    // Set on the template: where enemies appear; its scale is the growing marker.
    Transform* spawnPoint = nullptr;
    // Period of the loop and length of the marker's growth, in seconds.
    float cooldown = 2;
    // Wait before the first cycle once the spawner is enabled, in seconds.
    float delay = 0;

    void OnEnable() override;
    void OnDisable() override;

    Player* player() const;
    Location* location() const;

    // One cycle: the marker grows, an enemy comes, the next cycle starts.
    void Spawn();

private:
    void SpawnEnemy();

    Sequence spawning;
};

}  // namespace cf
