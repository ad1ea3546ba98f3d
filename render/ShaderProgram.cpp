#include "render/ShaderProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "render/Gl.h"

namespace render {

namespace {

GLuint compile(GLenum type, const char* source, std::string& error) {
  // The shaders name desktop GLSL; the first line becomes the platform's.
  constexpr std::string_view kWritten = "#version 330 core\n";
  std::string text(source);
  if (text.starts_with(kWritten)) text.replace(0, kWritten.size(), kGlslHeader);
  const char* lines = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &lines, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error_);
  if (vs == 0) return;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
  if (fs == 0) {
    glDeleteShader(vs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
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

int ShaderProgram::uniform(const char* name) const { return id_ != 0 ? glGetUniformLocation(id_, name) : -1; }

void ShaderProgram::use() const { glUseProgram(id_); }

}  // namespace render
