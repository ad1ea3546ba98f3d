#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "render/Types.h"

namespace render {

// The unmoving part of a 3D view kept between frames. While the camera and
// everything of that part (the opaque meshes that are neither skinned nor
// scrolling, and the sky) stay as they were, a software renderer need not
// shade them again: they are drawn once into a framebuffer of this class's
// own, and each later frame copies its colour and depth into the view's
// framebuffer, so only what moves (figures, scrolling water, shadows,
// lines, see-through meshes, particles) is drawn over it.
//
// Which frames may use the copy is decided from a key: a hash of everything
// the unmoving part's pixels depend on (the view's size, the camera, the
// light, sky and fog, the parts the interface covers and each mesh drawn:
// its buffers, placement, colour and surface). A frame whose key differs
// from the last frame's draws everything as usual (a moving camera pays
// nothing more); the second frame with the same key draws the unmoving part
// into the still framebuffer and copies it; later ones with that key only
// copy. Kept only for views drawn into a framebuffer of their own (a scaled
// view: the copy needs the same formats on both sides), never the window's.
// Needs a current OpenGL 3.3 context for its whole life.
class StillView {
 public:
  // FNV-1a over the bytes of plain values.
  class Key {
   public:
    void add(const void* bytes, std::size_t size);
    template <class T>
    void add(const T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      add(&value, sizeof(T));
    }
    std::uint64_t value() const { return hash_; }

   private:
    std::uint64_t hash_ = 1469598103934665603ull;
  };

  // What this frame does with the unmoving part.
  enum class Use {
    Draw,   // draws it into the view's framebuffer, as without a still view
    Build,  // draws it into the still framebuffer (see build), then copies it
    Copy,   // copies what the still framebuffer holds (see copy)
  };

  StillView() = default;
  ~StillView();
  StillView(const StillView&) = delete;
  StillView& operator=(const StillView&) = delete;

  // Whether a view drawn into `target` can use the copy at all (never the
  // window's own framebuffer, 0; never after a copy has failed): frames that
  // cannot need no key worked out.
  bool keeps(unsigned target) const { return !failed_ && target != 0; }
  // This frame's use, from its key, the view's size and the framebuffer
  // the view is drawn into.
  Use next(std::uint64_t key, Size size, unsigned target);
  // For Build: binds the still framebuffer, cleared to `clear` and the far
  // plane, for the unmoving part to be drawn into.
  void build(Colour clear);
  // Copies the still framebuffer's colour and depth into the view's and
  // binds the view's. False when it cannot (the copy is then never tried
  // again, and the frame must draw the unmoving part itself).
  bool copy();

  void setLog(LogFn log) { log_ = std::move(log); }

 private:
  void release();

  LogFn log_;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  Size size_;
  unsigned target_ = 0;
  std::uint64_t lastKey_ = 0;
  std::uint64_t heldKey_ = 0;
  bool held_ = false;  // the still framebuffer holds the part of heldKey_
  bool copied_ = false;  // a copy has worked
  bool failed_ = false;
};

}  // namespace render
