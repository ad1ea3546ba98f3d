#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "render/Font.h"
#include "render/TextLayout.h"
#include "render/Texture.h"

namespace render {

// Text drawn the same way frame after frame, kept as one coverage image per
// text: one quad for the whole text instead of one per glyph, and no layout,
// which a software renderer pays for per glyph. A text gets its image the
// second time it is drawn alike; one that changes every frame (a running
// clock) never does. What was not drawn for a few frames is forgotten.
// Overlapping glyphs are combined as drawing one over the other would.
// An outlined text keeps how much its rim (the text shifted all round, see
// rimOffsets) covers, with the rim colour's own opacity, in the first
// channel and the text itself in the second.
class TextBlocks {
 public:
  // Everything that decides the image.
  struct Key {
    std::string_view text;  // UTF-8
    int font = 0;
    float pixelSize = 0.0f;
    TextBlockStyle style;  // its size is pixelSize
    glm::vec2 box{0.0f};   // width and height in pixels
    // The box's top-left corner less whole pixels: glyphs are placed at
    // whole pixels from it, so only this part of its place matters.
    glm::vec2 fraction{0.0f};
    // The outline's width in pixels (0 for none) and how opaque its colour
    // is: each of its copies is laid over the others, so where they overlap
    // a see-through rim comes out darker than where one covers.
    float rim = 0.0f;
    float rimAlpha = 1.0f;
  };
  // Where the image goes, from the box's corner in whole pixels, and where it lies in its texture.
  struct Block {
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};  // zero: the text shows nothing
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    unsigned texture = 0;
  };

  explicit TextBlocks(int atlasSize = 1024);
  ~TextBlocks();
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;

  // Starts a frame (or another pass of the same frame): texts not drawn
  // lately are forgotten, and textures given up since the last call are
  // released.
  void beginFrame();
  // The image of the text, made now when the text was drawn alike before;
  // null the first time (draw it glyph by glyph then) and for a text too
  // large for the texture. Valid until the next beginFrame.
  const Block* find(const Key& key, const Font& font);

  std::size_t size() const { return entries_.size(); }

  // Where the copies of a text that make an outline of width `rim` pixels
  // go: all round, on the axes and the diagonals.
  static std::array<glm::vec2, 8> rimOffsets(float rim);

 private:
  struct StoredKey {
    std::string text;
    int font;
    float pixelSize;
    TextBlockStyle style;
    glm::vec2 box;
    glm::vec2 fraction;
    float rim;
    float rimAlpha;
  };
  struct Entry {
    StoredKey key;
    std::uint64_t lastFrame = 0;
    bool made = false;
    bool tooLarge = false;
    Block block;
  };
  static std::size_t hashOf(const Key& k);
  static bool same(const StoredKey& a, const Key& b);
  bool make(Entry& e, const Font& font);
  // Room for a w x h image; false when the texture is full.
  bool place(int w, int h, int& x, int& y);
  void startTexture();

  int size_;
  std::unique_ptr<Texture> texture_;
  std::vector<std::unique_ptr<Texture>> givenUp_;  // full, still drawn from this frame
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t frame_ = 1;
  // By hash; a hash shared by different texts keeps them all.
  std::unordered_multimap<std::size_t, Entry> entries_;
  std::vector<std::uint8_t> scratch_;
  std::vector<float> rimScratch_;
};

}  // namespace render
