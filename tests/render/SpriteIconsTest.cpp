// Icons drawn for sprite names.
#include <gtest/gtest.h>

#include "render/SpriteIcons.h"

namespace render {
namespace {

// Makes icons from sprite names and judges them by single pixels at fixed spots and by comparing
// whole pixel buffers, so no reference pictures are needed. opaque() counts the pixels with alpha
// above 200, which leaves out faint edges; the tests use it to see that an icon is visible or that
// a fill covers its whole square. Buffers are compared only between icons of equal size.
int opaque(const PixelImage& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += image.at(x, y).a > 200 ? 1 : 0;
  return n;
}

TEST(SpriteIcons, KnownWordsPickTheirShapeWhateverTheCase) {
  const PixelImage coin = makeSpriteIcon("CoinIcon", 64);
  EXPECT_EQ(coin.rgba, makeSpriteIcon("coin", 64).rgba);
  const glm::u8vec4 middle = coin.at(32, 32);
  EXPECT_GT(middle.r, 200);
  EXPECT_LT(middle.b, 100);
  EXPECT_EQ(coin.at(1, 1).a, 0);
  // A medkit is a white box with a red cross.
  const PixelImage medkit = makeSpriteIcon("Medkit", 64);
  EXPECT_GT(medkit.at(32, 32).r, 180);
  EXPECT_LT(medkit.at(32, 32).g, 60);
  EXPECT_GT(medkit.at(10, 14).g, 240);
}

TEST(SpriteIcons, EveryNameGetsAVisibleIconAndUnknownNamesDiffer) {
  for (const char* name : {"coin", "gold", "energy", "grenade", "medkit", "lock", "star", "heart", "play", "back",
                           "close", "pause", "settings", "wheel", "flag", "radar"}) {
    // More than a tenth of the square must be solid, 230 of 2304 pixels.
    EXPECT_GT(opaque(makeSpriteIcon(name, 48)), 48 * 48 / 10) << name;
  }
  EXPECT_NE(makeSpriteIcon("flag", 32).rgba, makeSpriteIcon("radar", 32).rgba);
  EXPECT_NE(makeSpriteIcon("lock", 32).rgba, makeSpriteIcon("star", 32).rgba);
  // A size of zero still yields an image one pixel wide.
  EXPECT_EQ(makeSpriteIcon("x", 0).width, 1);
}

TEST(SpriteIcons, FillsArePlainWhiteFramesHollowAndOpenLocksNotLocks) {
  // A bar's fill must show only the image's colour, over all of its square.
  for (const char* name : {"rating_fill", "loading_fill", "HealthFill", "solid"}) {
    const PixelImage fill = makeSpriteIcon(name, 16);
    EXPECT_EQ(opaque(fill), 16 * 16) << name;
    EXPECT_EQ(fill.at(8, 8), glm::u8vec4(255, 255, 255, 255)) << name;
  }
  const PixelImage frame = makeSpriteIcon("mission_frame", 64);
  EXPECT_EQ(frame.at(32, 32).a, 0);
  EXPECT_EQ(frame.at(1, 32).a, 255);
  EXPECT_EQ(frame.at(32, 62).a, 255);
  EXPECT_NE(makeSpriteIcon("mission_open", 32).rgba, makeSpriteIcon("lock", 32).rgba);
  // "Unlocked" contains the word "lock", so the open shape has to win over the plain search for a
  // lock.
  EXPECT_EQ(makeSpriteIcon("mission_open", 32).rgba, makeSpriteIcon("Unlocked", 32).rgba);
}

}  // namespace
}  // namespace render
