#include "render/ViewTarget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "render/Gl.h"

namespace render {

namespace {

// A quad over the whole window as a strip of four corners made from the
// vertex number, with the view's texture over it. Each window pixel takes
// the texel it lies in (the texture's filter is nearest): filtering costs a
// software renderer more than the smaller view saves (a bilinear pass over
// 1280 x 720 on llvmpipe takes about as long as the whole scene at half
// size), and a coordinate interpolated from the corners is cheaper there
// than one worked out from the fragment's position. Only a frame under a
// veil pays for laying it over the view.
constexpr const char* kVs = R"(
out vec2 vUv;
void main() {
  vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFs = R"(
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColour;
#ifdef VEILED
uniform vec4 uVeil;  // what a veil leaves of a colour (x) and what it adds (yzw)
void main() { fragColour = vec4(texture(uTexture, vUv).rgb * uVeil.x + uVeil.yzw, 1.0); }
#else
void main() { fragColour = texture(uTexture, vUv); }
#endif
)";

}  // namespace

ViewTarget::ViewTarget(LogFn log)
    : log_(std::move(log)), plain_(kVs, kFs), veiled_(kVs, kFs, "#define VEILED\n") {
  for (const ShaderProgram* shader : {&plain_, &veiled_}) {
    if (shader->valid()) continue;
    failed_ = true;
    if (log_) log_("The 3D view is drawn at full size: " + shader->error());
    break;
  }
  uVeil_ = veiled_.uniform("uVeil");
  glGenVertexArrays(1, &vao_);
}

ViewTarget::~ViewTarget() {
  release();
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void ViewTarget::release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteTextures(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = {};
}

Size ViewTarget::begin(Size window, float scale) {
  window_ = window;
  scale = std::isfinite(scale) ? std::min(scale, 1.0f) : 1.0f;
  const Size want{std::max(1, static_cast<int>(std::lround(window.width * scale))),
                  std::max(1, static_cast<int>(std::lround(window.height * scale)))};
  scaled_ = !failed_ && window.width > 0 && window.height > 0 &&
            (want.width < window.width || want.height < window.height);
  if (!scaled_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return window;
  }
  if (want != size_) {
    release();
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, want.width, want.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, want.width, want.height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (log_) log_("The 3D view is drawn at full size: its framebuffer could not be made");
      release();
      failed_ = true;
      scaled_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return window;
    }
    size_ = want;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return size_;
}

void ViewTarget::finish(Colour veil) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!scaled_) return;
  glViewport(0, 0, window_.width, window_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const float a = std::clamp(veil.a, 0.0f, 1.0f);
  if (a > 0.0f) {
    veiled_.use();
    glUniform4f(uVeil_, 1.0f - a, veil.r * a, veil.g * a, veil.b * a);
  } else {
    plain_.use();
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

bool softwareRenderer(std::string_view renderer) {
  std::string name(renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software", "gdi generic"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

float defaultRenderScale(std::string_view renderer) { return softwareRenderer(renderer) ? 0.5f : 1.0f; }

}  // namespace render
