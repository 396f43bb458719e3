#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace cf {

// Saves what the current framebuffer holds as a PNG. Call before the buffers are swapped: the
// back buffer is undefined afterwards.
class Screenshot {
public:
    // Returns false and sets error when the file cannot be written.
    static bool Save(const std::string& path, glm::ivec2 size, std::string& error);
};

}  // namespace cf
