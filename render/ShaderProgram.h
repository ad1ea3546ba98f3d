#pragma once

#include <string>
#include <string_view>

namespace render {

// A linked GLSL program owned by one object. The sources start after the
// version line, which is added here (see kGlslHeader in Gl.h), followed by
// `defines` (lines such as "#define FOG\n"), so one source serves every
// variant of a shader. A build error leaves the program invalid and keeps the
// compiler's message, so a bad shader shows up in the log instead of as a
// crash.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines = {});
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool valid() const { return id_ != 0; }
  const std::string& error() const { return error_; }
  unsigned id() const { return id_; }
  int uniform(const char* name) const;
  void use() const;

 private:
  unsigned id_ = 0;
  std::string error_;
};

}  // namespace render
