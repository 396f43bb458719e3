#pragma once

#include <string>

namespace cf {

// Drains glGetError. Checked after every frame in debug runs: a GL error is a renderer bug.
class GlErrors {
public:
    // Empty when there was none; otherwise the errors' names, comma separated.
    static std::string Take();
};

}  // namespace cf
