// The words that drive the advert network simulator, from the command line's advert
// options and the script command "ads". The engine's simulator offers typed calls;
// the words, their checks and the status text are the runner's.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace runner {

// ok=false with the reason in text, or ok=true with any output in text.
struct AdsResult {
  bool ok = true;
  std::string text;
};

// The words after "ads":
//   fill on|off [UNIT]    latency S    expire-after S|never    video-length S
//   rewarded normal|not-shown|fail [once]    expire UNIT    close    click
//   click-banner UNIT    expand UNIT    collapse UNIT    status    help
// With a null network only the words are checked (their number, the choices and the
// numbers' limits), as before a script runs or when the options are read.
AdsResult adsCommand(eng::AdNetwork* network, const std::vector<std::string>& words);

// Settings, units sorted by kind then id, banners sorted by id, and the screen, one a
// line in a fixed format.
std::string adsStatus(const eng::AdNetwork& network);

}  // namespace runner
