// The game in the browser page: the same runner::Game as the desktop's, with
// the page's canvas, input, sound and lifecycle around it.
#pragma once

#include "runner/Options.h"

namespace web {

// Starts the game in the page and returns at once: the page's animation
// frames drive it from then on.
int runBrowserGame(const runner::Options& options);

}  // namespace web
