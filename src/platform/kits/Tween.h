// Animates one property of its object's transform from one value to another
// over a duration, when told to play: doors, lifts, signs and other scripted
// motion that levels start from their own components.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace eng {

enum class TweenProperty { Position, Rotation, Scale };  // local; rotation as Euler degrees
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };
enum class TweenLoop { Once, Restart, PingPong };

// Maps linear progress 0..1 to eased progress 0..1.
float applyEase(Ease ease, float t);

// Runs on scaled game time while enabled; a disabled tween holds its value.
// Play() restarts from `from`, however far an earlier run got.
class Tween : public Behaviour<Tween> {
 public:
  TweenProperty property = TweenProperty::Position;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  double duration = 1.0;
  double delay = 0.0;  // seconds after Play() before the value starts to move
  Ease ease = Ease::Linear;
  TweenLoop loop = TweenLoop::Once;
  bool playOnEnable = false;
  // Sent to the components of this object when a Once tween reaches `to`; empty sends nothing.
  std::string onCompleteMessage;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Linear progress of the current cycle, 0..1.
  float progress() const;

  void onEnable() override;
  void update() override;
  static const MethodTable& methodTable();

 private:
  void apply(float easedT);

  bool playing_ = false;
  double elapsed_ = 0.0;
};

}  // namespace eng
