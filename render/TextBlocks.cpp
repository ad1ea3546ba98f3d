/*
 * Turns repeated texts into ready-made images packed in one atlas texture. A lookup hashes the key
 * and searches the stored entries; an unknown key is only recorded, while a known one without an
 * image is laid out, rasterised, blended in memory and uploaded once. When the atlas fills up, a
 * new one replaces it and other texts are remade as they are next asked for. Calls to beginFrame
 * drive the ageing of entries and release replaced atlases, so they must come between passes, not
 * while returned blocks are still in use.
 */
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

// Texels left free between images and along the atlas edge, so that sampling at a quad's border
// does not pick up a neighbour.
constexpr int kPadding = 1;
// Calls of beginFrame (a frame may have two passes) after which a text not
// drawn since is forgotten.
constexpr std::uint64_t kForgetAfter = 8;

// The result depends on the order of mixing, so swapping two values, such as a box's width and
// height, normally gives a different hash.
std::size_t combine(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

// Hashes the exact bits without rounding: sizes that differ by a tiny amount are different keys.
std::size_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

TextBlocks::TextBlocks(int atlasSize) : size_(atlasSize) { startTexture(); }

// 0.7071 is about 1 / sqrt(2), so diagonal copies lie as far out as the straight ones: for w = 2
// they move 1.414 along each axis, a distance of 2.
std::array<glm::vec2, 8> TextBlocks::rimOffsets(float w) {
  const float d = w * 0.7071f;
  return {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w),
          glm::vec2(d, d), glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)};
}

TextBlocks::~TextBlocks() = default;

// Needs a current GL context. Two channels hold rim and text side by side, and packing starts
// again at the top-left.
void TextBlocks::startTexture() {
  texture_ = std::make_unique<Texture>(size_, size_, Texture::Format::Rg8, Texture::Filter::Nearest);
  shelfX_ = shelfY_ = kPadding;
  shelfHeight_ = 0;
}

// A text last drawn at count 10 survives up to count 18 and goes at 19. Erasing an entry does not
// give back its place in the atlas; that space returns only when a new texture is started.
void TextBlocks::beginFrame() {
  givenUp_.clear();
  ++frame_;
  std::erase_if(entries_, [&](const auto& e) { return e.second.lastFrame + kForgetAfter < frame_; });
}

// Must use no field that `same` ignores, or equal keys could land under different hashes.
// style.size is left out of both because pixelSize stands for it.
std::size_t TextBlocks::hashOf(const Key& k) {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  for (std::size_t v : {static_cast<std::size_t>(k.font), bitsOf(k.pixelSize), static_cast<std::size_t>(k.style.horizontal),
                        static_cast<std::size_t>(k.style.vertical), static_cast<std::size_t>(k.style.wrap),
                        bitsOf(k.style.lineSpacing), bitsOf(k.box.x), bitsOf(k.box.y), bitsOf(k.fraction.x),
                        bitsOf(k.fraction.y), bitsOf(k.rim), bitsOf(k.rimAlpha)}) {
    h = combine(h, v);
  }
  return h;
}

bool TextBlocks::same(const StoredKey& a, const Key& b) {
  return a.text == b.text && a.font == b.font && a.pixelSize == b.pixelSize &&
         a.style.horizontal == b.style.horizontal && a.style.vertical == b.style.vertical &&
         a.style.wrap == b.style.wrap && a.style.lineSpacing == b.style.lineSpacing && a.box == b.box &&
         a.fraction == b.fraction && a.rim == b.rim && a.rimAlpha == b.rimAlpha;
}

// Drawing a text twice within one frame is enough to get its image made. The pointer survives
// later insertions because the map's nodes do not move.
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
    // The key's text is only a view, so the entry takes its own copy to outlive the caller's
    // string.
    e.key = {std::string(key.text), key.font, key.pixelSize, key.style, key.box, key.fraction, key.rim, key.rimAlpha};
    e.lastFrame = frame_;
    entries_.emplace(h, std::move(e));
    return nullptr;
  }
  entry->lastFrame = frame_;
  // Remembered so that an oversized text is not laid out and rasterised again on every draw.
  if (entry->tooLarge) return nullptr;
  if (!entry->made && !make(*entry, font)) return nullptr;
  return &entry->block;
}

bool TextBlocks::make(Entry& e, const Font& font) {
  const StoredKey& k = e.key;
  TextBlockStyle style = k.style;
  // The size in the caller's style takes no part in the lookup, so it is overwritten by the one
  // that does.
  style.size = k.pixelSize;
  const std::u32string text = decodeUtf8(k.text);
  struct Placed {
    GlyphBitmap bitmap;
    glm::ivec2 at;
    int channel;  // 0 the rim, 1 the text (or the only one)
  };
  std::vector<Placed> placed;
  // Inverted bounds: the first visible glyph replaces both, after which they grow to enclose all
  // of them.
  glm::ivec2 lo(1 << 30), hi(-(1 << 30));
  // The text laid out in a box whose corner is `corner` from the block's
  // box corner (a whole number of pixels) plus `fraction`.
  auto lay = [&](glm::vec2 corner, glm::vec2 fraction, int channel) {
    const TextLayout layout = layoutText(font, text, style, Rect{fraction.x, fraction.y, k.box.x, k.box.y});
    for (const PlacedGlyph& g : layout.glyphs) {
      GlyphBitmap b = font.rasterise(g.glyph, k.pixelSize);
      if (b.width <= 0 || b.height <= 0) continue;
      // Pens are rounded to whole pixels before the bitmap's own offset is added, since coverage
      // is copied texel for texel.
      const glm::ivec2 at = glm::ivec2(corner) + glm::ivec2(static_cast<int>(std::round(g.pen.x)) + b.left,
                                                            static_cast<int>(std::round(g.pen.y)) + b.top);
      lo = glm::min(lo, at);
      hi = glm::max(hi, at + glm::ivec2(b.width, b.height));
      placed.push_back({std::move(b), at, channel});
    }
  };
  const bool outlined = k.rim > 0.0f;
  if (outlined) {
    for (const glm::vec2 o : rimOffsets(k.rim)) {
      const glm::vec2 shifted = k.fraction + o;
      // Rounding down, not toward zero, keeps the remainder in 0..1 for negative offsets too: 0.3
      // - 2 = -1.7 splits into corner -2 and fraction 0.3.
      const glm::vec2 corner = glm::floor(shifted);
      lay(corner, shifted - corner, 0);
    }
  }
  lay(glm::vec2(0.0f), k.fraction, outlined ? 1 : 0);
  // Set before the empty check, so a text of nothing but spaces is remembered as a zero-sized
  // block and not tried again.
  e.made = true;
  e.block = {};
  if (placed.empty()) return true;
  const glm::ivec2 size = hi - lo;
  int x = 0;
  int y = 0;
  if (!place(size.x, size.y, x, y)) {
    // Tells an image that can never fit from an atlas that is merely full. With 1024 texels a
    // side, the limit is 1022.
    if (size.x + 2 * kPadding > size_ || size.y + 2 * kPadding > size_) {
      e.made = false;
      e.tooLarge = true;
      return false;
    }
    // Full: what this frame drew from it stays until the frame is sent.
    givenUp_.push_back(std::move(texture_));
    startTexture();
    // The other images lie in the replaced texture, so their entries must be remade before their
    // next use; this one is about to be written to the new texture.
    for (auto& [hash, other] : entries_) other.made = other.made && &other == &e;
    // Cannot fail: the atlas is empty and the size was checked above.
    place(size.x, size.y, x, y);
  }
  // Glyphs drawn one over another: the text's coverage a + b - a * b; the
  // rim's copies, each with the rim colour's opacity, the same.
  const std::size_t texels = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
  scratch_.assign(texels * 2, 0);
  rimScratch_.assign(outlined ? texels : 0, 0.0f);
  for (const Placed& p : placed) {
    for (int r = 0; r < p.bitmap.height; ++r) {
      const std::size_t at = static_cast<std::size_t>(p.at.y - lo.y + r) * size.x + (p.at.x - lo.x);
      const std::uint8_t* src = p.bitmap.coverage.data() + static_cast<std::size_t>(r) * p.bitmap.width;
      if (outlined && p.channel == 0) {
        float* row = rimScratch_.data() + at;
        // Floats avoid rounding at each of the eight copies. Two copies of opacity 0.5 give 0.5,
        // then 0.5 + 0.5 * 0.5 = 0.75.
        for (int c = 0; c < p.bitmap.width; ++c) row[c] += k.rimAlpha * (src[c] / 255.0f) * (1.0f - row[c]);
        continue;
      }
      std::uint8_t* row = scratch_.data() + at * 2 + p.channel;
      for (int c = 0; c < p.bitmap.width; ++c) {
        const int a = row[2 * c];
        const int b = src[c];
        // Adding 127 rounds the division to nearest. 128 over 128 gives 256 - 64 = 192, and full
        // coverage stays at 255 whatever is added.
        row[2 * c] = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
      }
    }
  }
  for (std::size_t t = 0; t < rimScratch_.size(); ++t) {
    scratch_[t * 2] = static_cast<std::uint8_t>(std::lround(std::clamp(rimScratch_[t], 0.0f, 1.0f) * 255.0f));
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

// Fills rows from left to right, each as tall as its tallest image. After 100 x 20 at (1, 1) and
// 50 x 30 at (102, 1), the next row starts at y = 1 + 30 + 1 = 32. Earlier rows are not revisited,
// even where space is left.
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
