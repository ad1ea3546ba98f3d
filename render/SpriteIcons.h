#pragma once

#include <string_view>

#include "render/PixelImage.h"

namespace render {

// The game names its pictures ("coin", "lock", "Medkit"...) but ships no
// image files; the window draws a simple icon for each name instead. The
// shape comes from a word in the name (letter case ignored), the first of
// these that it holds: fill, solid or blank (the whole square in white, so a
// bar's fill shows only the image's colour and fill amount), frame or border
// (an outline), unlock or open (an open padlock), coin, gold or brick, energy
// or bolt, grenade, medkit or health, lock, star, heart, play or next, back,
// close, pause, settings or gear, wheel, flag. Any other name gets a round
// badge in a colour made from the name, so different names still look
// different. Transparent outside the shape; square, size x size pixels.
PixelImage makeSpriteIcon(std::string_view name, int size = 64);

}  // namespace render
