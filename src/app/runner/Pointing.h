#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cf {

class Scene;
class Selectable;

// Where a finger goes to reach what a player sees: a ground point under the main camera, or a
// shown control by its name. Shared by the script commands and the built-in bot, so both touch
// the game exactly where a player would.
class Pointing {
public:
    // The screen pixel showing the ground point; none without a camera or behind it.
    static std::optional<glm::vec2> GroundPixel(glm::vec3 ground);
    // The shown control of that name; none when it is missing or hidden.
    static Selectable* ShownControl(Scene& scene, const std::string& name);
};

}  // namespace cf
