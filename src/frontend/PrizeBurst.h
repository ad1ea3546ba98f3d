// A short burst of light round a prize won: when shown, its picture swells
// from half its size, turns and fades out, and then it hides itself.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace game {

class PrizeBurst : public eng::Behaviour<PrizeBurst> {
 public:
  double seconds = 0.8;
  float turnsPerSecond = 0.15f;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply();
  glm::vec2 size_{0.0f};
  double elapsed_ = 0.0;
};

}  // namespace game
