#pragma once

#include <glm/vec3.hpp>

namespace cf {

class Location;
class Player;

// How the bot steers in the fight. Its weapons aim ahead of the body, and the body turns after the
// stick at a bounded rate, so the bot fights facing the enemies: it walks up to the nearest, holds
// its ground while they come into reach, and backs away from a crowd that gets close by pushing
// the stick to either side of straight back in turn, which keeps the body facing the crowd while
// it retreats; closed in from all sides, it breaks out through the widest gap. With no enemy
// near it goes for the cores on the ground. The answer is a stick
// deflection in world axes (y 0, length 0 to 1).
class Kiting {
public:
    // health: the share left, 0..1; the bot keeps more distance when hurt.
    static glm::vec3 Direction(const Player& player, const Location& location, float health);

private:
    // Backs off along away with the body kept turned towards the crowd behind it.
    static glm::vec3 BackAway(const Player& player, glm::vec3 away);
};

}  // namespace cf
