// What game components ask of the player's input this frame: on-screen axes
// and buttons by name, and keyboard keys. The input module implements it and
// registers it with engine.provide<eng::InputQuery>(...); where no service is
// registered the game behaves as if nothing were touched.
#pragma once

#include <string_view>

namespace eng {

class InputQuery {
 public:
  virtual ~InputQuery() = default;
  // An on-screen axis ("Horizontal", "Vertical"), -1..1; 0 when untouched or unknown.
  virtual float axis(std::string_view name) const = 0;
  // An on-screen button ("Boost") went down in this frame, and only in this frame.
  virtual bool buttonDown(std::string_view name) const = 0;
  // A keyboard key ("O") is held in this frame.
  virtual bool keyHeld(std::string_view key) const = 0;
};

}  // namespace eng
