/*
 * Creates, fills and frees OpenGL textures, and computes two pictures in memory that can be
 * uploaded as such. Both constructors pass through one storage routine, and a texture without area
 * gets no GL object, keeping id 0, which update and the destructor check. All GL work needs a
 * current context, destruction included. Creating or updating a texture leaves it bound to
 * GL_TEXTURE_2D, so callers must not count on an earlier binding.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "render/Gl.h"

namespace render {

namespace {

GLint internalFormat(Texture::Format f) {
  return f == Texture::Format::Rgba8 ? GL_RGBA8 : f == Texture::Format::Rg8 ? GL_RG8 : GL_R8;
}

GLenum pixelFormat(Texture::Format f) {
  return f == Texture::Format::Rgba8 ? GL_RGBA : f == Texture::Format::Rg8 ? GL_RG : GL_RED;
}

// With null data the storage is reserved but its contents are undefined until update fills them.
void createStorage(unsigned& id, int width, int height, Texture::Format format, const void* data,
                   Texture::Filter filter = Texture::Filter::Linear) {
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed. Under GL's default alignment of 4, a row of three Rg8 texels (6
  // bytes) would be read as 8 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat(format), width, height, 0, pixelFormat(format), GL_UNSIGNED_BYTE,
               data);
  // Only level 0 is supplied, so the minifying filter must be one without mipmaps; GL's default
  // would leave the texture incomplete.
  const GLint f = filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

Texture::Texture(const PixelImage& image) : width_(image.width), height_(image.height), format_(Format::Rgba8) {
  if (width_ > 0 && height_ > 0) createStorage(id_, width_, height_, format_, image.rgba.data());
}

Texture::Texture(int width, int height, Format format, Filter filter)
    : width_(width), height_(height), format_(format) {
  if (width_ > 0 && height_ > 0) createStorage(id_, width_, height_, format_, nullptr, filter);
}

Texture::~Texture() {
  if (id_ != 0) glDeleteTextures(1, &id_);
}

// Leaves the source with id 0, so its destructor does not delete the texture now owned here.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), width_(other.width_), height_(other.height_), format_(other.format_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  // Without this test, moving an object onto itself would delete its own texture.
  if (this != &other) {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0u);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
  }
  return *this;
}

// The block must lie wholly within the texture, or GL rejects the upload.
void Texture::update(int x, int y, int w, int h, const void* data) {
  if (id_ == 0 || w <= 0 || h <= 0) return;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, pixelFormat(format_), GL_UNSIGNED_BYTE, data);
}

PixelImage makeRipplePattern(int size, glm::u8vec4 deep, glm::u8vec4 light) {
  PixelImage image(size, size);
  const float tau = 2.0f * std::numbers::pi_v<float>;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / size;
      float v = static_cast<float>(y) / size;
      // Whole numbers of periods across the tile keep the edges seamless.
      float wave = std::sin(tau * (u + 0.25f * std::sin(tau * v))) * 0.5f + 0.5f;
      // A second, diagonal wave with two periods per tile. The weights 0.7 and 0.3 add up to 1, so
      // the mix stays within 0..1.
      wave = 0.7f * wave + 0.3f * (std::sin(tau * 2.0f * (v + u)) * 0.5f + 0.5f);
      glm::u8vec4 c;
      for (int i = 0; i < 4; ++i) {
        // Blends each channel, opacity included: from 10 to 30 at wave 0.5 gives 20. The bytes
        // widen to int first, so `light` may be darker than `deep`.
        c[i] = static_cast<std::uint8_t>(std::lround(deep[i] + (light[i] - deep[i]) * wave));
      }
      image.set(x, y, c);
    }
  }
  return image;
}

PixelImage makeRoundIcon(int size, glm::u8vec4 colour) {
  PixelImage image(size, size);
  const float centre = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre and scaled so that 1 is the circle touching the image's
      // sides.
      float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
      // The ring spans distances 0.82 to 0.94. Multiplying by half the size turns distance back
      // into pixels, so edges fade over one pixel: at size 64, a point 0.02 inside gets 0.02 * 32
      // = 0.64.
      float ring = std::clamp((0.06f - std::abs(d - 0.88f)) * size * 0.5f, 0.0f, 1.0f);
      float disc = std::clamp((0.6f - d) * size * 0.5f, 0.0f, 1.0f);
      float a = std::max(ring, disc);
      // Only opacity varies. Clear pixels keep the icon's colour, so linear filtering does not
      // darken the edges.
      image.set(x, y, {colour.r, colour.g, colour.b, static_cast<std::uint8_t>(std::lround(colour.a * a))});
    }
  }
  return image;
}

}  // namespace render
