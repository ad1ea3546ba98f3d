// The desktop settings file as JSON text, through the content files' reader:
// read leniently (a fault in one
// field loses only that field) and written in full, every key in a fixed order.
//
//   {
//     "musicVolume": 1, "effectsVolume": 1,
//     "mouseSensitivity": 0.1, "invertY": false, "mouseLook": "raw",
//     "fieldOfView": 60, "fullScreen": false, "verticalSync": true, "frameRateCap": 0,
//     "window": {"width": 1280, "height": 720, "x": 40, "y": 30},
//     "controlsHintShown": false,
//     "keys": {"forward": ["W", "Up"], "fire": ["Space", "Mouse Left"], ...}
//   }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/DesktopSettings.h"

namespace runner {

struct SettingsRead {
  // False when the text is not JSON or not an object: nothing was taken.
  bool readable = false;
  // What was wrong, one phrase each ("fieldOfView: expected a number from 45
  // to 90, found 500; the default is kept"), in file order.
  std::vector<std::string> problems;
};

// Takes every good value of `text` into `settings` (which should hold the
// defaults); a bad value keeps the default, an unknown key is ignored, and a
// key binding that is not a key or clashes with an earlier one is refused.
// `file` names the text in the problems.
SettingsRead readSettings(std::string_view text, const std::string& file, eng::DesktopSettings& settings);

std::string writeSettings(const eng::DesktopSettings& settings);

}  // namespace runner
