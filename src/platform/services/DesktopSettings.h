// The player's desktop settings: sound volumes, mouse look, field of view,
// the window, and the keys of every action. The window keeps them in a file
// of their own (the save holds only the game's keys) and hands them to the
// game, whose components read them where they apply; a headless run keeps
// the defaults in memory.
//
// Every setter keeps its value in range and counts a change, so whoever
// keeps the file knows when to write it again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What a key can be bound to, in the order the controls page lists them.
enum class Action {
  Forward,
  Back,
  Left,
  Right,
  Fire,
  NextWeapon,
  Grenade,
  Medkit,
  Crouch,
  Prone,
  Boost,
  Skip,
  Pause,
  FullScreen,
  Screenshot,
};
inline constexpr std::size_t kActionCount = 15;

struct ActionInfo {
  Action action;
  // Its name in the settings file.
  std::string_view id;
  // The on-screen control (or virtual button) it presses; empty for the
  // walking directions and the window's own actions.
  std::string_view button;
  // Its caption on the controls page.
  std::string_view textKey;
  // The keys it has out of the box. Key names are the keyboard's ("W",
  // "Space", "Left Shift", "Up", "F11") or a mouse button ("Mouse Left").
  std::array<std::string_view, 2> defaults;
};

const std::array<ActionInfo, kActionCount>& actions();
const ActionInfo& infoOf(Action a);
std::optional<Action> actionWithId(std::string_view id);

class DesktopSettings {
 public:
  struct Range {
    float min;
    float max;
    float standard;
  };
  static constexpr Range kVolume{0.0f, 1.0f, 1.0f};
  // Degrees the view turns per count of mouse movement.
  static constexpr Range kMouseSensitivity{0.01f, 1.0f, 0.1f};
  // The first-person view's vertical angle, degrees.
  static constexpr Range kFieldOfView{45.0f, 90.0f, 60.0f};
  // Frames a second at most; 0 is no cap.
  static constexpr std::array<int, 7> kFrameRateCaps{0, 30, 60, 90, 120, 144, 240};
  static constexpr int kMaxKeysPerAction = 2;

  // Where the window was and how big, in screen pixels.
  struct WindowPlace {
    int width = 0;
    int height = 0;
    std::optional<int> x;
    std::optional<int> y;
    bool operator==(const WindowPlace&) const = default;
  };

  // Why a binding was refused, with what it was about.
  struct Refusal {
    std::string key;
    // The action that already has the key; unset when the key itself is
    // refused (not a key, or given twice).
    std::optional<Action> takenBy;
    // One line for the log: "Space is already bound to fire".
    std::string message;
  };

  DesktopSettings();

  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  float mouseSensitivity() const { return mouseSensitivity_; }
  bool invertY() const { return invertY_; }
  // Off (the default): the mouse turns the view at once; on: the view
  // eases towards the mouse as it does towards a touch.
  bool smoothMouseLook() const { return smoothMouseLook_; }
  float fieldOfView() const { return fieldOfView_; }
  bool fullScreen() const { return fullScreen_; }
  bool verticalSync() const { return verticalSync_; }
  int frameRateCap() const { return frameRateCap_; }
  const std::optional<WindowPlace>& window() const { return window_; }
  bool controlsHintShown() const { return controlsHintShown_; }

  // Values outside their range are brought into it.
  void setMusicVolume(float v);
  void setEffectsVolume(float v);
  void setMouseSensitivity(float v);
  void setInvertY(bool on);
  void setSmoothMouseLook(bool on);
  void setFieldOfView(float degrees);
  void setFullScreen(bool on);
  void setVerticalSync(bool on);
  // A cap that is not one of kFrameRateCaps takes the nearest one.
  void setFrameRateCap(int fps);
  // The next cap of kFrameRateCaps, after the last comes 0.
  void nextFrameRateCap();
  void setWindow(std::optional<WindowPlace> place);
  void setControlsHintShown(bool shown);

  // --- keys -----------------------------------------------------------
  const std::vector<std::string>& keys(Action a) const { return keys_[static_cast<std::size_t>(a)]; }
  // The action `key` is bound to (letter case ignored).
  std::optional<Action> actionOf(std::string_view key) const;
  // Binds exactly `keys` (at most two; none leaves the action without a
  // key) to `a`. Refused, with nothing changed, when a key is not a key, is
  // given twice or belongs to another action.
  std::optional<Refusal> bind(Action a, const std::vector<std::string>& keys);
  // `key` in place of the first key of `a` (its second key stays unless it
  // is the same one).
  std::optional<Refusal> bindFirst(Action a, const std::string& key);
  void resetKeys();
  // Every action's keys at once, as a settings file lists them: each one in
  // turn (a refusal leaves that action out), then the actions not bound so
  // get their defaults, less the keys others have taken. Returns the
  // refusals in order, and a note for each action those leave without a key.
  std::vector<Refusal> bindAll(const std::vector<std::pair<Action, std::vector<std::string>>>& bindings);
  // Turns a key name as written by the player into the keyboard's own
  // spelling, or nothing when no key has that name. Unset (headless), any
  // name that is not blank is taken as written.
  std::function<std::optional<std::string>(std::string_view)> keyName;

  // --- rebinding from the controls page --------------------------------
  // The next key the player presses goes to `a` (bindFirst).
  void captureKeyFor(Action a);
  void cancelCapture();
  std::optional<Action> capturing() const { return capturing_; }
  // The key the player pressed while capturing: binds it, and keeps the
  // outcome for the page (lastRefusal). Escape cancels without binding.
  void captured(const std::string& key);
  const std::optional<Refusal>& lastRefusal() const { return lastRefusal_; }

  // Counts every change of a value; the file is written when it moved.
  std::uint64_t revision() const { return revision_; }

 private:
  template <class T>
  void assign(T& field, T value);

  float musicVolume_ = kVolume.standard;
  float effectsVolume_ = kVolume.standard;
  float mouseSensitivity_ = kMouseSensitivity.standard;
  bool invertY_ = false;
  bool smoothMouseLook_ = false;
  float fieldOfView_ = kFieldOfView.standard;
  bool fullScreen_ = false;
  bool verticalSync_ = true;
  int frameRateCap_ = 0;
  std::optional<WindowPlace> window_;
  bool controlsHintShown_ = false;
  std::array<std::vector<std::string>, kActionCount> keys_;
  std::optional<Action> capturing_;
  std::optional<Refusal> lastRefusal_;
  std::uint64_t revision_ = 0;
};

// Whether two key names are the same key (letter case ignored).
bool sameKey(std::string_view a, std::string_view b);

}  // namespace eng
