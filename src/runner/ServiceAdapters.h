// The engine modules' answers to what the gameplay kits ask through small
// interfaces: the player's input (the on-screen controls and keys) and the
// ground probe (a physics ray). The game host registers them.
#pragma once

#include "platform/core/Engine.h"
#include "platform/kits/GroundProbe.h"
#include "platform/kits/InputQuery.h"

namespace runner {

class VirtualInputQuery : public eng::InputQuery {
 public:
  explicit VirtualInputQuery(eng::Engine& engine) : engine_(engine) {}
  float axis(std::string_view name) const override;
  bool buttonDown(std::string_view name) const override;
  bool keyHeld(std::string_view key) const override;

 private:
  eng::Engine& engine_;
};

class PhysicsGroundProbe : public eng::GroundProbe {
 public:
  explicit PhysicsGroundProbe(eng::Engine& engine) : engine_(engine) {}
  std::optional<float> cast(const eng::Ray& ray, float maxDistance, int layerMask) const override;

 private:
  eng::Engine& engine_;
};

}  // namespace runner
