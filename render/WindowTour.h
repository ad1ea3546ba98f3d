// The campaign bot playing in the window, keeping a picture of each screen
// it passes and a summary: what `scripts/run` shows of the game on a
// machine without a display (there the window is on the offscreen driver).
#pragma once

#include <iosfwd>

#include "runner/Options.h"

namespace render {

// `commando --autoplay --screenshot-dir DIR`: the bot plays
// options.missions missions (all when unset) in a window, on the fixed
// step; each screen it stays on for a moment (the menu, the armory, the
// map, the briefing, the loading screen, the intro, the mission in play,
// the result, an advert...) is kept as DIR/NN-name.png, and DIR/summary.txt
// holds the bot's lines and the pictures' names. The bot's lines also go to
// `out`. Exit status as the headless bot's (0 when every mission was won),
// 1 when no window can be had or DIR cannot be written.
int runWindowAutoplay(const runner::Options& options, std::ostream& out);

}  // namespace render
