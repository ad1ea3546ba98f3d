/*
 * Holds the player's desktop settings and key bindings, and keeps them within their rules whatever
 * is passed in. Plain values are brought into range and stored through assign(), which raises
 * revision_ only on a real difference, so a caller can compare revisions to notice changes. Keys
 * go through bind(), which refuses a key that another action holds; bindFirst() and bindAll()
 * build on it. A key capture is armed with captureKeyFor() and finished by captured(), which
 * leaves any refusal in lastRefusal_.
 */
#include "platform/services/DesktopSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// Rows must stay in the order of the Action values, because infoOf() and keys_ are indexed by the
// value and actionOf() goes from index back to row. An empty default means no key in that place.
constexpr std::array<ActionInfo, kActionCount> kActions{{
    {Action::Forward, "forward", "", "controls.forward", {"W", "Up"}},
    {Action::Back, "back", "", "controls.back", {"S", "Down"}},
    {Action::Left, "left", "", "controls.left", {"A", "Left"}},
    {Action::Right, "right", "", "controls.right", {"D", "Right"}},
    {Action::Fire, "fire", "Fire", "controls.fire", {"Space", "Mouse Left"}},
    {Action::NextWeapon, "nextWeapon", "Next Weapon", "controls.nextWeapon", {"Q", ""}},
    {Action::Grenade, "grenade", "Throw Grenade", "controls.grenade", {"G", ""}},
    {Action::Medkit, "medkit", "Medkit", "controls.medkit", {"H", ""}},
    {Action::Crouch, "crouch", "Crouch", "controls.crouch", {"C", ""}},
    {Action::Prone, "prone", "Prone", "controls.prone", {"Z", ""}},
    {Action::Boost, "boost", "Boost", "controls.boost", {"Left Shift", ""}},
    {Action::Skip, "skip", "Skip", "controls.skip", {"Return", ""}},
    {Action::Pause, "pause", "", "controls.pause", {"Escape", ""}},
    {Action::FullScreen, "fullScreen", "", "controls.fullScreen", {"F11", ""}},
    {Action::Screenshot, "screenshot", "", "controls.screenshot", {"F12", ""}},
}};

// The casts matter: std::isspace is undefined for negative char values, which bytes beyond ASCII
// can have.
std::string trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

const std::array<ActionInfo, kActionCount>& actions() { return kActions; }

// Not range-checked, so the value must be one of the table's actions.
const ActionInfo& infoOf(Action a) { return kActions[static_cast<std::size_t>(a)]; }

std::optional<Action> actionWithId(std::string_view id) {
  for (const ActionInfo& a : kActions)
    if (a.id == id) return a.action;
  return std::nullopt;
}

// Ignores case, so "left shift" equals "Left Shift". Giving both ends to std::equal makes texts of
// different length unequal instead of reading past the shorter one.
bool sameKey(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Fills in the defaults without touching revision_, so a fresh object does not count as changed.
DesktopSettings::DesktopSettings() {
  for (const ActionInfo& a : kActions) {
    for (std::string_view k : a.defaults)
      if (!k.empty()) keys_[static_cast<std::size_t>(a.action)].emplace_back(k);
  }
}

// Compares after the setters have limited the value, so pushing a slider beyond its end again and
// again does not count as a change.
template <class T>
void DesktopSettings::assign(T& field, T value) {
  if (field == value) return;
  field = value;
  ++revision_;
}

namespace {
float inRange(float v, const DesktopSettings::Range& r) {
  // std::clamp would let NaN through, and as NaN differs from itself, assign() would then see a
  // change on every call. Infinities also fall back to the standard value instead of an end of the
  // range.
  if (!std::isfinite(v)) return r.standard;
  return std::clamp(v, r.min, r.max);
}
}  // namespace

void DesktopSettings::setMusicVolume(float v) { assign(musicVolume_, inRange(v, kVolume)); }
void DesktopSettings::setEffectsVolume(float v) { assign(effectsVolume_, inRange(v, kVolume)); }
void DesktopSettings::setMouseSensitivity(float v) { assign(mouseSensitivity_, inRange(v, kMouseSensitivity)); }
void DesktopSettings::setInvertY(bool on) { assign(invertY_, on); }
void DesktopSettings::setSmoothMouseLook(bool on) { assign(smoothMouseLook_, on); }
void DesktopSettings::setFieldOfView(float degrees) { assign(fieldOfView_, inRange(degrees, kFieldOfView)); }
void DesktopSettings::setFullScreen(bool on) { assign(fullScreen_, on); }
void DesktopSettings::setVerticalSync(bool on) { assign(verticalSync_, on); }
void DesktopSettings::setControlsHintShown(bool shown) { assign(controlsHintShown_, shown); }

// Picks the listed cap closest to the request, starting from 0. If 30 and 60 are listed, 40 gives
// 30, which is 10 away against 20; on a tie the earlier candidate stays.
void DesktopSettings::setFrameRateCap(int fps) {
  int best = 0;
  for (int cap : kFrameRateCaps)
    if (std::abs(cap - fps) < std::abs(best - fps)) best = cap;
  assign(frameRateCap_, best);
}

void DesktopSettings::nextFrameRateCap() {
  auto it = std::find(kFrameRateCaps.begin(), kFrameRateCaps.end(), frameRateCap_);
  // Wraps from the last cap to the first; a current value that is not in the list also leads to
  // the first.
  const int next = it == kFrameRateCaps.end() || it + 1 == kFrameRateCaps.end() ? kFrameRateCaps.front() : *(it + 1);
  assign(frameRateCap_, next);
}

void DesktopSettings::setWindow(std::optional<WindowPlace> place) {
  // A window without any area is stored as no place at all.
  if (place && (place->width < 1 || place->height < 1)) place.reset();
  assign(window_, place);
}

std::optional<Action> DesktopSettings::actionOf(std::string_view key) const {
  for (std::size_t i = 0; i < kActionCount; ++i)
    for (const std::string& k : keys_[i])
      if (sameKey(k, key)) return kActions[i].action;
  return std::nullopt;
}

// Either all the keys are taken or none: names are gathered and checked first, and keys_ is
// written only at the end. An empty list is accepted and leaves the action without a key.
std::optional<DesktopSettings::Refusal> DesktopSettings::bind(Action a, const std::vector<std::string>& keys) {
  const std::string_view id = infoOf(a).id;
  if (keys.size() > kMaxKeysPerAction) {
    return Refusal{"", std::nullopt, std::string(id) + " takes at most two keys, not " + std::to_string(keys.size())};
  }
  std::vector<std::string> names;
  for (const std::string& written : keys) {
    std::optional<std::string> name;
    // With keyName set, it decides what counts as a key and how it is spelled; without it, any
    // text that is not blank is taken, trimmed.
    if (keyName) {
      name = keyName(written);
    } else if (std::string t = trimmed(written); !t.empty()) {
      name = t;
    }
    if (!name) return Refusal{written, std::nullopt, "\"" + written + "\" is not a key (for " + std::string(id) + ")"};
    // Compared after naming, so two spellings that keyName turns into one key are caught as well.
    for (const std::string& earlier : names)
      if (sameKey(earlier, *name)) return Refusal{*name, std::nullopt, *name + " is given twice for " + std::string(id)};
    // Keys the action already holds are allowed, so it can be given the same keys again or have
    // them reordered.
    if (std::optional<Action> owner = actionOf(*name); owner && *owner != a) {
      return Refusal{*name, owner, *name + " is already bound to " + std::string(infoOf(*owner).id)};
    }
    names.push_back(*name);
  }
  std::vector<std::string>& current = keys_[static_cast<std::size_t>(a)];
  // This comparison heeds case, so a mere change of spelling is stored and counted.
  if (current != names) {
    current = std::move(names);
    ++revision_;
  }
  return std::nullopt;
}

// Replaces the first key and keeps the second, unless the new key is the second, which bind()
// would refuse as given twice. With W and Up bound, T gives T and Up, while Up gives Up alone.
std::optional<DesktopSettings::Refusal> DesktopSettings::bindFirst(Action a, const std::string& key) {
  std::vector<std::string> wanted{key};
  const std::vector<std::string>& current = keys(a);
  if (current.size() > 1 && !sameKey(current[1], key)) wanted.push_back(current[1]);
  return bind(a, wanted);
}

void DesktopSettings::resetKeys() {
  std::array<std::vector<std::string>, kActionCount> standard;
  for (const ActionInfo& a : kActions)
    for (std::string_view k : a.defaults)
      if (!k.empty()) standard[static_cast<std::size_t>(a.action)].emplace_back(k);
  // Stored in one go, so a reset raises the revision once, or not at all if the keys were already
  // standard.
  assign(keys_, standard);
}

// Applies a whole set of bindings and returns what could not be done; a refusal does not stop the
// rest. When two entries claim the same key, the earlier one gets it.
std::vector<DesktopSettings::Refusal> DesktopSettings::bindAll(
    const std::vector<std::pair<Action, std::vector<std::string>>>& bindings) {
  const auto before = keys_;
  // Everything is released first, so two actions can trade keys without being refused over a
  // binding that is about to go.
  for (auto& k : keys_) k.clear();
  std::vector<Refusal> refused;
  std::vector<Action> bound;
  for (const auto& [action, keys] : bindings) {
    if (std::optional<Refusal> r = bind(action, keys)) {
      refused.push_back(std::move(*r));
    } else {
      bound.push_back(action);
    }
  }
  // Runs after all the listed bindings, so defaults take only keys that are still free. If Fire
  // was given Q and NextWeapon is not listed, its default Q is taken, and it is reported as left
  // without a key.
  for (const ActionInfo& a : kActions) {
    std::vector<std::string>& mine = keys_[static_cast<std::size_t>(a.action)];
    // Bound as listed (also to no key at all), or to its defaults.
    if (std::find(bound.begin(), bound.end(), a.action) != bound.end()) continue;
    for (std::string_view k : a.defaults)
      if (!k.empty() && !actionOf(k)) mine.emplace_back(k);
    if (mine.empty()) refused.push_back({"", std::nullopt, std::string(a.id) + " is left without a key"});
  }
  // bind() compares with the cleared lists, so it does not notice a key that was lost, nor the
  // defaults filled in above; comparing with the starting state does.
  if (keys_ != before) ++revision_;
  return refused;
}

void DesktopSettings::captureKeyFor(Action a) {
  capturing_ = a;
  // Forgets the refusal of an earlier capture, so it is not mistaken for the outcome of this one.
  lastRefusal_.reset();
}

void DesktopSettings::cancelCapture() { capturing_.reset(); }

void DesktopSettings::captured(const std::string& key) {
  if (!capturing_) return;
  const Action a = *capturing_;
  // Ends the capture before the key is judged, so a refused key also ends it and a new attempt has
  // to be armed again.
  capturing_.reset();
  // Escape backs out and so cannot be bound by capture, though bind() itself accepts it.
  if (sameKey(key, "Escape")) return;
  // Becomes empty when the binding succeeds.
  lastRefusal_ = bindFirst(a, key);
}

}  // namespace eng
