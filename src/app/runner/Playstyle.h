#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "interface/UpgradeType.h"

namespace cf {

class Location;
class Player;

// What sets one kind of player apart from another: how long it reads a screen, which upgrade it
// takes and where it pushes the stick. The bot's hands (presses, drawing, the stick's ring) are
// the same for every kind and live in Autoplay.
class Playstyle {
public:
    virtual ~Playstyle() = default;

    // Frames a shown screen waits before its press.
    virtual int readingFrames() const = 0;
    // levels: how often each kind was taken in this level; health: the share left, 0..1. None
    // takes the cores instead.
    virtual std::optional<UpgradeType> Choose(const std::vector<UpgradeType>& offered,
                                              const std::array<int, upgradeTypeCount>& levels,
                                              float health) = 0;
    // The stick deflection for this frame in world axes (y 0, length 0 to 1). now: unscaled
    // time, which a person's reactions keep to whatever the game speed.
    virtual glm::vec3 Steer(const Player& player, const Location& location, float health,
                            float now) = 0;
    // A new fight begins: whatever was seen in the last one is forgotten.
    virtual void Begin() {}
};

}  // namespace cf
