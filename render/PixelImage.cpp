/*
 * Moves RGBA8 pictures between the OpenGL back buffer, memory and PNG files, and compiles the stb
 * function bodies into this one source file.
 */
#include "render/PixelImage.h"

#include <cstring>

#include "render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace render {

PixelImage readBackBuffer(int width, int height) {
  PixelImage image(width, height);
  if (width <= 0 || height <= 0) return image;
  std::vector<std::uint8_t> bottomUp(image.rgba.size());
  // Packs rows without padding, as the flip below counts on width * 4 bytes each; an alignment of
  // 8 would pad odd widths.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, y = 0 takes row 2, y = 1 row 1 and y = 2 row 0.
    std::memcpy(&image.rgba[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool writePng(const std::string& path, const PixelImage& image, std::string& error) {
  // stb reads height * width * 4 bytes without knowing the vector's size, so a mismatch must stop
  // here.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "cannot write an empty or malformed picture to " + path;
    return false;
  }
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    error = "could not write PNG file " + path;
    return false;
  }
  return true;
}

bool readPng(const std::string& path, PixelImage& image, std::string& error) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 makes stb expand every picture to RGBA, whatever channels reports, so the copy
  // below fits.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    error = "could not read PNG file " + path + ": " + stbi_failure_reason();
    return false;
  }
  image = PixelImage(w, h);
  std::memcpy(image.rgba.data(), data, image.rgba.size());
  stbi_image_free(data);
  return true;
}

}  // namespace render
