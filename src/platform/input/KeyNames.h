// Keys as the player reads them: a key's caption in the chosen language
// ("Space" is "Espace" in French; letters and F keys are their own), and the
// key hints shown beside on-screen buttons on a desktop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/DesktopSettings.h"

namespace eng {

// The caption of a key name of the desktop settings ("Left Shift", "Mouse Left").
std::string keyCaption(const Component& from, std::string_view key);
// The first key of each action, joined by `between` ("W A S D").
std::string keysCaption(const Component& from, const std::vector<Action>& actions,
                        std::string_view between = " ");
// Every key of the action ("Space / Left click").
std::string everyKeyCaption(const Component& from, Action action);

// The keys of on-screen buttons, shown beside them while the player uses a
// keyboard and mouse, and hidden once a finger touches the screen. Sits on
// a small panel with a text label child: both are shown or hidden, and the
// label reads the actions' first keys as the settings bind them now.
class KeyHint : public Behaviour<KeyHint> {
 public:
  std::vector<Action> actions;

  void update() override;

 private:
  // What is shown now: redone only when the input kind or a binding changes.
  std::optional<bool> shown_;
  std::uint64_t revision_ = 0;
};

}  // namespace eng
