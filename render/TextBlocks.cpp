#include "render/TextBlocks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "render/Utf8.h"

namespace render {

namespace {

constexpr int kPadding = 1;
// Calls of beginFrame (a frame may have two passes) after which a text not
// drawn since is forgotten.
constexpr std::uint64_t kForgetAfter = 8;

std::size_t combine(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

std::size_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

TextBlocks::TextBlocks(int atlasSize) : size_(atlasSize) { startTexture(); }

TextBlocks::~TextBlocks() = default;

void TextBlocks::startTexture() {
  texture_ = std::make_unique<Texture>(size_, size_, Texture::Format::R8, Texture::Filter::Nearest);
  shelfX_ = shelfY_ = kPadding;
  shelfHeight_ = 0;
}

void TextBlocks::beginFrame() {
  givenUp_.clear();
  ++frame_;
  std::erase_if(entries_, [&](const auto& e) { return e.second.lastFrame + kForgetAfter < frame_; });
}

std::size_t TextBlocks::hashOf(const Key& k) {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  for (std::size_t v : {static_cast<std::size_t>(k.font), bitsOf(k.pixelSize), static_cast<std::size_t>(k.style.horizontal),
                        static_cast<std::size_t>(k.style.vertical), static_cast<std::size_t>(k.style.wrap),
                        bitsOf(k.style.lineSpacing), bitsOf(k.box.x), bitsOf(k.box.y), bitsOf(k.fraction.x),
                        bitsOf(k.fraction.y)}) {
    h = combine(h, v);
  }
  return h;
}

bool TextBlocks::same(const StoredKey& a, const Key& b) {
  return a.text == b.text && a.font == b.font && a.pixelSize == b.pixelSize &&
         a.style.horizontal == b.style.horizontal && a.style.vertical == b.style.vertical &&
         a.style.wrap == b.style.wrap && a.style.lineSpacing == b.style.lineSpacing && a.box == b.box &&
         a.fraction == b.fraction;
}

const TextBlocks::Block* TextBlocks::find(const Key& key, const Font& font) {
  const std::size_t h = hashOf(key);
  auto [first, last] = entries_.equal_range(h);
  Entry* entry = nullptr;
  for (auto it = first; it != last; ++it) {
    if (same(it->second.key, key)) {
      entry = &it->second;
      break;
    }
  }
  if (!entry) {
    Entry e;
    e.key = {std::string(key.text), key.font, key.pixelSize, key.style, key.box, key.fraction};
    e.lastFrame = frame_;
    entries_.emplace(h, std::move(e));
    return nullptr;
  }
  entry->lastFrame = frame_;
  if (entry->tooLarge) return nullptr;
  if (!entry->made && !make(*entry, font)) return nullptr;
  return &entry->block;
}

bool TextBlocks::make(Entry& e, const Font& font) {
  const StoredKey& k = e.key;
  TextBlockStyle style = k.style;
  style.size = k.pixelSize;
  const TextLayout layout = layoutText(font, decodeUtf8(k.text), style, Rect{k.fraction.x, k.fraction.y, k.box.x, k.box.y});
  struct Placed {
    GlyphBitmap bitmap;
    glm::ivec2 at;
  };
  std::vector<Placed> placed;
  glm::ivec2 lo(1 << 30), hi(-(1 << 30));
  for (const PlacedGlyph& g : layout.glyphs) {
    GlyphBitmap b = font.rasterise(g.glyph, k.pixelSize);
    if (b.width <= 0 || b.height <= 0) continue;
    const glm::ivec2 at(static_cast<int>(std::round(g.pen.x)) + b.left, static_cast<int>(std::round(g.pen.y)) + b.top);
    lo = glm::min(lo, at);
    hi = glm::max(hi, at + glm::ivec2(b.width, b.height));
    placed.push_back({std::move(b), at});
  }
  e.made = true;
  e.block = {};
  if (placed.empty()) return true;
  const glm::ivec2 size = hi - lo;
  int x = 0;
  int y = 0;
  if (!place(size.x, size.y, x, y)) {
    if (size.x + 2 * kPadding > size_ || size.y + 2 * kPadding > size_) {
      e.made = false;
      e.tooLarge = true;
      return false;
    }
    // Full: what this frame drew from it stays until the frame is sent.
    givenUp_.push_back(std::move(texture_));
    startTexture();
    for (auto& [hash, other] : entries_) other.made = other.made && &other == &e;
    place(size.x, size.y, x, y);
  }
  // Coverage of glyphs drawn one over another: a + b - a * b.
  scratch_.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
  for (const Placed& p : placed) {
    for (int r = 0; r < p.bitmap.height; ++r) {
      std::uint8_t* row = scratch_.data() + static_cast<std::size_t>(p.at.y - lo.y + r) * size.x + (p.at.x - lo.x);
      const std::uint8_t* src = p.bitmap.coverage.data() + static_cast<std::size_t>(r) * p.bitmap.width;
      for (int c = 0; c < p.bitmap.width; ++c) {
        const int a = row[c];
        const int b = src[c];
        row[c] = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
      }
    }
  }
  texture_->update(x, y, size.x, size.y, scratch_.data());
  const auto s = static_cast<float>(size_);
  e.block.offset = glm::vec2(lo);
  e.block.size = glm::vec2(size);
  e.block.uv0 = glm::vec2(x / s, y / s);
  e.block.uv1 = glm::vec2((x + size.x) / s, (y + size.y) / s);
  e.block.texture = texture_->id();
  return true;
}

bool TextBlocks::place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + kPadding > size_) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = kPadding;
    shelfHeight_ = 0;
  }
  if (w + 2 * kPadding > size_ || shelfY_ + h + kPadding > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

}  // namespace render
