/*
 * Play() rewinds the clock and puts the property at `from`; while playing, an update adds the
 * frame time, turns the elapsed time into cycle progress, eases it and writes the result. Stop()
 * only halts the clock, leaving the value where it is. A Once run ends by itself and can then send
 * a message.
 */
#include "platform/kits/Tween.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"

namespace eng {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // Two mirrored halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
  }
  return t;
}

void Tween::Play() {
  playing_ = true;
  elapsed_ = 0.0;
  apply(0.0f);
}

void Tween::Stop() { playing_ = false; }

float Tween::progress() const {
  const double moving = elapsed_ - delay;
  if (moving <= 0.0) return 0.0f;
  // Without a duration the value jumps to the end once the delay has passed; this also keeps the
  // division below valid.
  if (duration <= 0.0) return 1.0f;
  double t = moving / duration;
  switch (loop) {
    case TweenLoop::Once: t = std::min(t, 1.0); break;
    case TweenLoop::Restart: t = std::fmod(t, 1.0); break;
    case TweenLoop::PingPong: {
      // A full cycle is two durations: t = 1.25 is on the way back and gives 0.75.
      const double c = std::fmod(t, 2.0);
      t = c <= 1.0 ? c : 2.0 - c;
      break;
    }
  }
  return static_cast<float>(t);
}

void Tween::onEnable() {
  if (playOnEnable) Play();
}

void Tween::update() {
  if (!playing_) return;
  elapsed_ += engine().time().deltaTime;
  const double moving = elapsed_ - delay;
  if (moving < -kTimeEpsilon) return;
  const bool done = loop == TweenLoop::Once && (duration <= 0.0 || moving >= duration - kTimeEpsilon);
  if (done) {
    apply(applyEase(ease, 1.0f));
    // Cleared before the message goes out, so that a handler calling Play() starts a run that is
    // still playing after the return.
    playing_ = false;
    if (!onCompleteMessage.empty()) object().sendMessage(onCompleteMessage);
    return;
  }
  apply(applyEase(ease, progress()));
}

void Tween::apply(float easedT) {
  const glm::vec3 v = from + (to - from) * easedT;
  Transform& t = transform();
  switch (property) {
    case TweenProperty::Position: t.localPosition = v; break;
    case TweenProperty::Rotation: t.localRotation = eulerToQuat(v); break;
    case TweenProperty::Scale: t.localScale = v; break;
  }
}

const MethodTable& Tween::methodTable() {
  static const MethodTable t{method("Play", &Tween::Play), method("Stop", &Tween::Stop)};
  return t;
}

}  // namespace eng
