/*
 * Builds a GL program from a vertex and a fragment source and keeps its id. The constructor
 * compiles the two stages, links them and sets the id last, so a failure at any step leaves it at
 * 0 with the message stored, and validity is read from that id alone. Moving passes the id on and
 * zeroes the source, which keeps one owner for the deletion.
 */
#include "render/ShaderProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "render/Gl.h"

namespace render {

namespace {

GLuint compile(GLenum type, std::string_view body, std::string_view defines, std::string& error) {
  // GLSL wants the version line ahead of other code, and the defines must precede the body that
  // tests them.
  const std::string source = std::string(kGlslHeader) + std::string(defines) + std::string(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is an empty C string when the reported length is 0.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource,
                             std::string_view defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, defines, error_);
  if (vs == 0) return;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error_);
  if (fs == 0) {
    glDeleteShader(vs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them once the program no longer
  // holds them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error_ = std::string("shader link: ") + log.data();
    glDeleteProgram(program);
    return;
  }
  id_ = program;
}

ShaderProgram::~ShaderProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), error_(std::move(other.error_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0u);
    error_ = std::move(other.error_);
  }
  return *this;
}

// -1 is the location that glUniform calls silently ignore.
int ShaderProgram::uniform(const char* name) const { return id_ != 0 ? glGetUniformLocation(id_, name) : -1; }

void ShaderProgram::use() const { glUseProgram(id_); }

}  // namespace render
