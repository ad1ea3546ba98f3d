// The desktop settings file: read once when the window opens, written again
// whenever the settings change. A missing or bad file means the defaults
// and one log line, never a stop; a file that is not JSON is kept beside as
// "settings.json.broken-N" so that nothing the player wrote is lost.
#pragma once

#include <string>

#include "platform/services/DesktopSettings.h"

namespace runner {

// Fills `settings` (holding the defaults) from the file at `path`; returns
// the one line for the log that says what happened.
std::string loadSettings(const std::string& path, eng::DesktopSettings& settings);

// Writes the whole file again: into "<path>.new" beside it, flushed to the
// disk, then renamed over it, so that the file is always either the old one
// or the new one, whole, whenever the game is stopped. False with a reason.
bool saveSettings(const std::string& path, const eng::DesktopSettings& settings, std::string& error);

}  // namespace runner
