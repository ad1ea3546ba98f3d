#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace render {

// An RGBA8 picture in memory, first row at the top: what screenshots read back
// and what procedural textures are generated into.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  PixelImage() = default;
  PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  glm::u8vec4 at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, glm::u8vec4 c) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
};

// Reads the whole back buffer of the current context before the swap, turning
// OpenGL's bottom-up rows into top-down ones. Alpha is forced to opaque.
PixelImage readBackBuffer(int width, int height);

// Writes the picture as PNG; on failure returns false and says why in error.
bool writePng(const std::string& path, const PixelImage& image, std::string& error);
// Reads a PNG (or any picture stb can read) as RGBA; false and a reason when it cannot.
bool readPng(const std::string& path, PixelImage& image, std::string& error);

}  // namespace render
