#pragma once

#include <string_view>

#include "render/PixelImage.h"

namespace render {

// The game names its pictures ("coin", "lock", "Medkit"...) but ships no
// image files; the window draws a simple icon for each name instead. The
// shape comes from a word in the name (letter case ignored): coin, gold or
// brick, energy or bolt, grenade, medkit or health, lock, star, heart, play
// or next, back, close, pause, settings or gear, wheel. Any other name gets a
// round badge in a colour made from the name, so different names still look
// different. Transparent outside the shape; square, size x size pixels.
PixelImage makeSpriteIcon(std::string_view name, int size = 64);

}  // namespace render
