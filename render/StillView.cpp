/*
 * Decides for each frame whether the still picture is drawn, rebuilt or copied, and owns the
 * framebuffer that holds it. next() comes first, as it records the target and makes the storage;
 * after Build the caller runs build(), draws, then calls copy(), and after Copy just copy(). A
 * failure in either step frees everything and sets failed_, after which next() answers Draw.
 */
#include "render/StillView.h"

#include "render/Gl.h"

namespace render {

// Byte order counts, and padding inside a struct is hashed too, so equal values with different
// padding give different keys.
void StillView::Key::add(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
}

StillView::~StillView() { release(); }

// Zeroing the names makes a second call harmless, and the emptied size makes a later next()
// allocate again.
void StillView::release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = {};
  held_ = false;
}

StillView::Use StillView::next(std::uint64_t key, Size size, unsigned target) {
  // Compared before lastKey_ is overwritten, and recorded even on frames that end in Draw.
  const bool again = key == lastKey_;
  lastKey_ = key;
  target_ = target;
  if (!keeps(target) || size.width <= 0 || size.height <= 0) return Use::Draw;
  if (held_ && key == heldKey_ && size == size_) return Use::Copy;
  if (!again) return Use::Draw;
  // A new key at the same size reuses the storage.
  if (size != size_) {
    release();
    // The formats of the view's own framebuffer (ViewTarget), which the
    // copy needs on both sides.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    if (!complete) {
      if (log_) log_("The still parts of the 3D view are drawn every frame: their framebuffer could not be made");
      release();
      failed_ = true;
      return Use::Draw;
    }
    size_ = size;
  }
  // The old picture stops counting until build() has cleared it.
  held_ = false;
  heldKey_ = key;
  return Use::Build;
}

void StillView::build(Colour clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // glClear obeys the depth mask; with it off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  held_ = true;
}

bool StillView::copy() {
  // Errors are asked for only until a copy has worked: asking waits for the
  // renderer (in a browser, for another process).
  if (!copied_)
    while (glGetError() != GL_NO_ERROR) {
    }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
  // Blitting depth requires GL_NEAREST.
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // After one success the short circuit skips glGetError.
  const bool copied = copied_ || glGetError() == GL_NO_ERROR;
  copied_ = copied;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  if (!copied) {
    if (log_) log_("The still parts of the 3D view are drawn every frame: they could not be copied into the view");
    release();
    failed_ = true;
  }
  return copied;
}

}  // namespace render
