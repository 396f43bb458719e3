#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace cf {

class Player;
class Scheme;

// Where the bot draws its next cell: the free grid place next to the body that lies closest to
// the first cell, so the body grows round and stays within the build reach for as long as it can.
class BodyPlan {
public:
    // The ground point of the next cell; none when every place in reach is taken or was refused.
    // refused lists places a drawing did not take (the game has the last word on what is next).
    static std::optional<glm::vec3> Next(const Scheme& scheme, const Player& player,
                                         const std::vector<glm::vec3>& refused);
};

}  // namespace cf
