// Feeds arbitrary bytes to the desktop settings file's reader, as a player's
// hand-edited (or broken) settings.json would be.
//
// The reader never throws and leaves every value in its range and every
// action with at most two keys, none of them shared; and what the settings
// hold then is written and read back to the very same settings, with no
// problem reported.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "runner/SettingsJson.h"

namespace {

using eng::DesktopSettings;
using fuzz::check;

void checkRanges(const DesktopSettings& s) {
  auto in = [](float v, DesktopSettings::Range r) { return v >= r.min && v <= r.max; };
  check(in(s.musicVolume(), DesktopSettings::kVolume), "music volume out of range");
  check(in(s.effectsVolume(), DesktopSettings::kVolume), "effects volume out of range");
  check(in(s.mouseSensitivity(), DesktopSettings::kMouseSensitivity), "mouse sensitivity out of range");
  check(in(s.fieldOfView(), DesktopSettings::kFieldOfView), "field of view out of range");
  bool cap = false;
  for (int c : DesktopSettings::kFrameRateCaps) cap = cap || c == s.frameRateCap();
  check(cap, "a frame-rate cap that is not offered");
  if (const auto& w = s.window()) check(w->width > 0 && w->height > 0, "a window without a size");
  std::set<std::string> keys;
  for (const eng::ActionInfo& a : eng::actions()) {
    check(s.keys(a.action).size() <= DesktopSettings::kMaxKeysPerAction, "an action with more than two keys");
    for (const std::string& k : s.keys(a.action)) {
      std::string lower;
      for (char c : k) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      check(keys.insert(lower).second, "one key bound to two actions", k);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DesktopSettings settings;
  try {
    runner::readSettings(text, "settings.json", settings);
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  checkRanges(settings);
  const std::string written = runner::writeSettings(settings);
  DesktopSettings back;
  const runner::SettingsRead again = runner::readSettings(written, "settings.json", back);
  check(again.readable && again.problems.empty(), "the settings written cannot be read back cleanly", written);
  check(runner::writeSettings(back) == written, "the settings read back differ from those written", written);
  return 0;
}
