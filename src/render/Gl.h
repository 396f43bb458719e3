#pragma once

// The GL entry points the renderer calls. On the desktop epoxy loads them from the driver, which
// may hand out desktop GL or GLES; in the browser WebGL 2 is GLES 3.0 and nothing is loaded.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace cf::gl {

// Desktop GL speaks GLSL 3.30; GLES and WebGL 2 speak GLSL ES 3.00 from the same shader text.
inline bool Desktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The default framebuffer's colour buffer, as glGetFramebufferAttachmentParameteriv names it.
inline GLenum BackBuffer() {
#ifdef __EMSCRIPTEN__
    return GL_BACK;
#else
    return Desktop() ? GL_BACK_LEFT : GL_BACK;
#endif
}

inline const char* GlslVersion() {
    return Desktop() ? "#version 330 core" : "#version 300 es";
}

}  // namespace cf::gl
