#include "mission/CheckGroundDistance.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/kits/GroundProbe.h"

namespace game {

float roundHalfToEven(float value) {
  const float down = std::floor(value);
  const float frac = value - down;
  if (frac > 0.5f) return down + 1.0f;
  if (frac < 0.5f) return down;
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

void CheckGroundDistance::update() { CalculateGroundDistance(); }

void CheckGroundDistance::CalculateGroundDistance() {
  const eng::GroundProbe* probe = engine().find<eng::GroundProbe>();
  if (!probe) return;
  // Along the object's own down axis, so a tilted faller looks along its tilt.
  const eng::Ray ray{transform().position(), -transform().up()};
  const std::optional<float> hit = probe->cast(ray, eng::kUnlimitedDistance, kGroundMask);
  if (!hit) return;
  groundDistance = roundHalfToEven(*hit);
  // Equality, not "at or below": a frame that jumps over the band misses it.
  if (groundDistance == 30.0f && !parachuteOpen) {
    parachuteOpen = true;
    if (CutSceneController* c = _CutSceneController.get()) c->OpenParachute();
  }
  if (groundDistance == 3.0f && parachuteOpen)
    if (CutSceneController* c = _CutSceneController.get()) c->CloseParachute();
}

}  // namespace game
