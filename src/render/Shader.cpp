/*
 * Compiles a vertex and a fragment stage, links them into one GL program, and turns a failure at
 * either step into an exception carrying the driver's log. Each stage's text gets a
 * platform-dependent prefix before it reaches the driver. The object owns the program handle, so a
 * GL context must be current both when it is built and when it is destroyed.
 */
#include "render/Shader.h"

#include <stdexcept>
#include <vector>

namespace cf {

namespace {

std::string Preamble() {
    // GLSL requires the version directive ahead of any other statement, so sources must not bring
    // their own.
    const std::string version = std::string(gl::GlslVersion()) + "\n";
    if (gl::Desktop()) return version;
    // GLSL ES has no default float precision in fragment shaders; an unqualified float would not
    // compile there.
    return version + "precision highp float;\nprecision highp int;\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the reported length is 0.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

}  // namespace

Shader::Shader(const std::string& name, const char* vertexSource, const char* fragmentSource)
    : name(name) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; it is freed along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::string log = InfoLog(program, true);
        // The destructor does not run when a constructor throws, so the program is released here.
        glDeleteProgram(program);
        throw std::runtime_error("shader '" + name + "' does not link:\n" + log);
    }
}

Shader::~Shader() {
    glDeleteProgram(program);
}

GLuint Shader::Compile(GLenum stage, const char* source) const {
    const std::string text = Preamble() + source;
    const char* pointer = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile:\n" + log);
    }
    return shader;
}

}  // namespace cf
