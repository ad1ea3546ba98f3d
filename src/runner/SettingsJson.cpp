/*
 * Converts between DesktopSettings and its JSON text. Reading has two stages: the text must parse
 * and its root must be an object, or nothing is taken; then each entry goes to the reader listed
 * under its key, with errors caught entry by entry. Problems from both stages, and from the key
 * bindings, gather in one list. Writing starts from the settings alone, so unknown keys in an
 * earlier file are not carried over.
 */
#include "runner/SettingsJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>

#include "content/Reader.h"

namespace runner {

// The settings file is read with the content files' reader, which knows
// each value's place for the messages.
using content::Document;
using content::Error;
using content::Fields;
using content::inQuotes;
using content::Json;
using content::Value;

namespace {

using eng::DesktopSettings;

// A problem at a field: its path and what is wrong.
std::string at(const Error& e) { return (e.path().empty() ? "" : e.path() + ": ") + e.problem(); }

void readWindow(const Value& v, DesktopSettings& s) {
  // The place is built whole before setWindow sees it: a width of 0 is out of range and fails the
  // object, and good x and y values are then dropped with it.
  s.setWindow(v.asObject([](Fields& f) {
    DesktopSettings::WindowPlace place;
    place.width = f.integer("width", {1, 16384});
    place.height = f.integer("height", {1, 16384});
    place.x = f.optionalInteger("x", {-100000, 100000});
    place.y = f.optionalInteger("y", {-100000, 100000});
    return place;
  }));
}

// The keys object: every action it names with its keys, in file order;
// an entry that cannot be read is a problem and leaves its action out.
void readKeys(const Value& v, DesktopSettings& s, std::vector<std::string>& problems) {
  // Collected first and bound in one call, so that bindAll has the keys of all the actions before
  // it when it looks for clashes.
  std::vector<std::pair<eng::Action, std::vector<std::string>>> bindings;
  for (const auto& [id, keys] : v.asEntries({0, 100})) {
    const std::optional<eng::Action> action = eng::actionWithId(id);
    if (!action) {
      problems.push_back(keys.path() + ": no such action; ignored");
      continue;
    }
    try {
      bindings.emplace_back(*action, keys.asStrings({0, DesktopSettings::kMaxKeysPerAction}));
    } catch (const Error& e) {
      problems.push_back(at(e) + "; the default keys are kept");
    }
  }
  for (const DesktopSettings::Refusal& r : s.bindAll(bindings))
    problems.push_back(v.path() + ": " + r.message + (r.key.empty() ? "" : "; refused"));
}

// A float as the player would write it: 0.1, not 0.10000000149.
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

SettingsRead readSettings(std::string_view text, const std::string& file, DesktopSettings& s) {
  SettingsRead result;
  // Optional because the parse must sit inside the try while the document is still needed after
  // it.
  std::optional<Document> document;
  try {
    document.emplace(Document::parse(file, text));
  } catch (const Error& e) {
    result.problems.push_back(e.problem());
    return result;
  }
  const Value root = document->root();
  std::vector<std::pair<std::string, Value>> entries;
  try {
    entries = root.asEntries({0, 100});
  } catch (const Error& e) {
    result.problems.push_back(e.problem());
    return result;
  }
  // From here on the text counts as a settings file even if every field in it is bad, so
  // loadSettings does not move it aside.
  result.readable = true;

  using Reader = std::function<void(const Value&)>;
  // The readers hold `s` and `result` by reference and live only for this call. A setting added
  // here needs its line in writeSettings too, or the next save drops it.
  const std::map<std::string, Reader, std::less<>> fields{
      {"musicVolume", [&](const Value& v) { s.setMusicVolume(static_cast<float>(v.asNumber({0, 1}))); }},
      {"effectsVolume", [&](const Value& v) { s.setEffectsVolume(static_cast<float>(v.asNumber({0, 1}))); }},
      {"mouseSensitivity",
       [&](const Value& v) {
         const auto r = DesktopSettings::kMouseSensitivity;
         s.setMouseSensitivity(static_cast<float>(v.asNumber({r.min, r.max})));
       }},
      {"invertY", [&](const Value& v) { s.setInvertY(v.asBool()); }},
      {"mouseLook",
       [&](const Value& v) {
         const std::string how = v.asString();
         // Checked before the setter, since the comparison below would take any other word as raw.
         if (how != "raw" && how != "smoothed") v.fail("expected \"raw\" or \"smoothed\", found " + inQuotes(how));
         s.setSmoothMouseLook(how == "smoothed");
       }},
      {"fieldOfView",
       [&](const Value& v) {
         const auto r = DesktopSettings::kFieldOfView;
         s.setFieldOfView(static_cast<float>(v.asNumber({r.min, r.max})));
       }},
      {"fullScreen", [&](const Value& v) { s.setFullScreen(v.asBool()); }},
      {"verticalSync", [&](const Value& v) { s.setVerticalSync(v.asBool()); }},
      {"frameRateCap",
       [&](const Value& v) {
         const int fps = v.asInt({0, 1000});
         s.setFrameRateCap(fps);
         // The range lets through numbers the setter may not keep, so the stored value is read
         // back. A difference is reported as a problem, but the setter's choice stands.
         if (s.frameRateCap() != fps)
           result.problems.push_back(v.path() + ": " + std::to_string(fps) + " is not one of the caps offered; " +
                                     std::to_string(s.frameRateCap()) + " is used");
       }},
      {"window", [&](const Value& v) { readWindow(v, s); }},
      {"controlsHintShown", [&](const Value& v) { s.setControlsHintShown(v.asBool()); }},
      {"keys", [&](const Value& v) { readKeys(v, s, result.problems); }},
  };
  // Walks the file's entries, not the table, so that problems come out in file order and absent
  // settings keep what the caller put in.
  for (const auto& [key, value] : entries) {
    auto it = fields.find(key);
    if (it == fields.end()) {
      result.problems.push_back(inQuotes(key) + ": unknown setting; ignored");
      continue;
    }
    try {
      it->second(value);
    } catch (const Error& e) {
      result.problems.push_back(at(e) + "; the default is kept");
    }
  }
  return result;
}

std::string writeSettings(const DesktopSettings& s) {
  Json j = Json::object();
  // tidy works in thousandths: 0.1f times 1000 rounds to 100 and is written as 0.1, while 0.12345
  // becomes 0.123.
  j["musicVolume"] = tidy(s.musicVolume());
  j["effectsVolume"] = tidy(s.effectsVolume());
  j["mouseSensitivity"] = tidy(s.mouseSensitivity());
  j["invertY"] = s.invertY();
  j["mouseLook"] = s.smoothMouseLook() ? "smoothed" : "raw";
  j["fieldOfView"] = tidy(s.fieldOfView());
  j["fullScreen"] = s.fullScreen();
  j["verticalSync"] = s.verticalSync();
  j["frameRateCap"] = s.frameRateCap();
  if (const auto& w = s.window()) {
    Json place = {{"width", w->width}, {"height", w->height}};
    // Left out when unset; readWindow takes x and y as optional, so the place reads back the same
    // way.
    if (w->x) place["x"] = *w->x;
    if (w->y) place["y"] = *w->y;
    j["window"] = place;
  }
  j["controlsHintShown"] = s.controlsHintShown();
  Json keys = Json::object();
  for (const eng::ActionInfo& a : eng::actions()) keys[std::string(a.id)] = s.keys(a.action);
  j["keys"] = keys;
  return j.dump(2) + "\n";
}

}  // namespace runner
