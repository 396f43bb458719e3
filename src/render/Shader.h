#pragma once

#include <string>

#include "render/Gl.h"

namespace cf {

// One linked GLSL program. Sources are written once in the GLSL ES 3.0 subset; the version line
// and default precision are added here so the same text runs on desktop GL 3.3 and on phones.
class Shader {
public:
    // Throws std::runtime_error naming the shader and quoting the driver's log on a compile or
    // link failure: a broken shader is a bug, not something to draw around.
    Shader(const std::string& name, const char* vertexSource, const char* fragmentSource);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    void Use() const { glUseProgram(program); }
    // -1 when the uniform is absent or optimised away; glUniform* ignores -1.
    GLint Uniform(const char* uniformName) const {
        return glGetUniformLocation(program, uniformName);
    }

private:
    GLuint Compile(GLenum stage, const char* source) const;

    std::string name;
    GLuint program = 0;
};

}  // namespace cf
