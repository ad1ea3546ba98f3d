#pragma once

#include "render/PixelImage.h"

namespace render {

// An OpenGL texture owned by one object; repeats and filters linearly so it
// can tile a scrolling surface as well as fill a UI image. Nearest filtering
// is for textures drawn one texel to a pixel (the glyph atlas), where it
// gives the same picture and costs a software renderer less.
class Texture {
 public:
  enum class Format { Rgba8, R8, Rg8 };
  enum class Filter { Linear, Nearest };

  Texture() = default;
  explicit Texture(const PixelImage& image);
  Texture(int width, int height, Format format, Filter filter = Filter::Linear);
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Replaces a block of texels; data holds w*h texels in the texture's format, top row first.
  void update(int x, int y, int w, int h, const void* data);

  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return id_ != 0; }

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Rgba8;
};

// A seamless wave pattern for water: tiles in both directions, so shifting its
// coordinates by whole units looks the same.
PixelImage makeRipplePattern(int size, glm::u8vec4 deep, glm::u8vec4 light);

// A round icon with a ring and a filled centre, for placeholder UI images.
PixelImage makeRoundIcon(int size, glm::u8vec4 colour);

}  // namespace render
