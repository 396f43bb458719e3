#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace cf {

// A looping rotation played frame by frame in step with the game's frame counter: it runs at 60
// frames per second of game time, stops while the game is paused, and each copy plays at its own
// phase.
class Spin : public Component {
public:
    // Animation frames in one loop.
    int frames = 1;
    // This copy's phase, in frames; drawn when it is created.
    int shift = 0;
    // One local rotation per frame; at least frames entries.
    std::vector<glm::quat> rotations;

    void Awake() override;
    void Update() override;
};

}  // namespace cf
