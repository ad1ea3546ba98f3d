// The one ray query the airdrop's height check needs, kept behind an
// interface so that the components using it need not know the physics module.
// The physics module answers it and is registered with
// engine.provide<eng::GroundProbe>(...); without it every ray misses.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/Visuals.h"

namespace eng {

class GroundProbe {
 public:
  virtual ~GroundProbe() = default;
  // Distance along `ray` (direction of unit length) to the first collider
  // whose layer's bit is set in `layerMask` (bit n = layer n), no farther
  // than `maxDistance`; empty when nothing is hit. Trigger volumes are not ground.
  virtual std::optional<float> cast(const Ray& ray, float maxDistance, int layerMask) const = 0;
};

// A probe made of a function, for wiring a physics world (or a test's fake) in place.
class GroundProbeFunction : public GroundProbe {
 public:
  using Fn = std::function<std::optional<float>(const Ray&, float, int)>;
  explicit GroundProbeFunction(Fn fn) : fn_(std::move(fn)) {}
  std::optional<float> cast(const Ray& ray, float maxDistance, int layerMask) const override {
    return fn_ ? fn_(ray, maxDistance, layerMask) : std::nullopt;
  }

 private:
  Fn fn_;
};

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

}  // namespace eng
