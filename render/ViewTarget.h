#pragma once

#include <string_view>

#include "render/ShaderProgram.h"
#include "render/Types.h"

namespace render {

// Where the 3D view is drawn: below full scale, into a texture of its own at
// that share of the window's size, which finish() then scales up over the
// whole window in one pass (each pixel the view's texel it lies in); at full scale, straight into the
// window, with nothing to scale. The interface is drawn afterwards at the
// window's own resolution, so it stays sharp whatever the scale. Needs a
// current OpenGL 3.3 context for its whole life.
class ViewTarget {
 public:
  explicit ViewTarget(LogFn log = {});
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  // Binds the framebuffer the view is to be drawn into this frame and gives
  // its size. `scale` is the share of the window's width and height, up to
  // 1 (the view is never smaller than a pixel).
  Size begin(Size window, float scale);
  // Puts the view drawn since begin() on the window, under `veil` (a
  // colour laid over it as strongly as its alpha says, see
  // Environment::veil); binds the window's framebuffer. A scaled view is
  // veiled here, in the one pass that scales it up, so that what it draws
  // does not change while only a fade does (see StillView).
  void finish(Colour veil = Colour(0.0f));

  // Whether this frame's view goes through the texture (known after begin).
  bool scaled() const { return scaled_; }

 private:
  void release();

  LogFn log_;
  ShaderProgram plain_;   // copies the view's texels
  ShaderProgram veiled_;  // ... under a veil
  int uVeil_ = -1;
  unsigned vao_ = 0;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  Size size_;
  Size window_;
  bool scaled_ = false;
  bool failed_ = false;
};

// Whether an OpenGL renderer's name (GL_RENDERER) is that of one that draws
// on the CPU (llvmpipe, softpipe, SwiftShader, a system's generic one).
bool softwareRenderer(std::string_view renderer);

// The render scale when none is set: full size on a GPU; on a software
// renderer, which pays for every pixel it shades, half size, the scale at
// which this game's frames come nearest their goal there (at 1280 x 720 on
// llvmpipe the fight and the main menu take 15 to 20 per cent less time
// than at full size, see docs/benchmarks.md; smaller scales save a little
// more but show blocks of four pixels and more).
float defaultRenderScale(std::string_view renderer);

}  // namespace render
