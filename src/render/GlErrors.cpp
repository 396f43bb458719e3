/*
 * Collects the GL error flags raised so far into one readable string, taking them one at a time
 * and naming each.
 */
#include "render/GlErrors.h"

#include "render/Gl.h"

namespace cf {

namespace {

std::string Name(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            // An unlisted code keeps its number, so it can still be looked up.
            return "GL error " + std::to_string(error);
    }
}

}  // namespace

std::string GlErrors::Take() {
    std::string errors;
    // A lost context reports forever; a handful is enough to name what went wrong.
    for (int i = 0; i < 8; ++i) {
        // Each call returns one flag and clears it, so two pending flags come out as, say,
        // "GL_INVALID_ENUM, GL_INVALID_VALUE".
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (!errors.empty()) errors += ", ";
        errors += Name(error);
    }
    return errors;
}

}  // namespace cf
