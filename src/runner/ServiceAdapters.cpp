/*
 * Answers the gameplay kits' questions about input and ground by passing each one to the engine's
 * own module. The module is looked up through the engine reference at every call, so the adapters
 * hold no other state.
 */
#include "runner/ServiceAdapters.h"

#include <cctype>
#include <string>

#include "platform/input/VirtualInput.h"
#include "platform/physics/PhysicsWorld.h"

namespace runner {

float VirtualInputQuery::axis(std::string_view name) const { return eng::VirtualInput::of(engine_).getAxis(name); }

bool VirtualInputQuery::buttonDown(std::string_view name) const {
  return eng::VirtualInput::of(engine_).getButtonDown(name);
}

// Keys are known to the input module by their lower-case names ("o").
bool VirtualInputQuery::keyHeld(std::string_view key) const {
  std::string lower(key);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return eng::VirtualInput::of(engine_).getKey(lower);
}

std::optional<float> PhysicsGroundProbe::cast(const eng::Ray& ray, float maxDistance, int layerMask) const {
  eng::RaycastHit hit;
  // A miss gives nullopt, so a hit at distance 0 stays distinct from no ground.
  if (!eng::PhysicsWorld::of(engine_).raycast(ray, hit, maxDistance, static_cast<eng::LayerMask>(layerMask)))
    return std::nullopt;
  return hit.distance;
}

}  // namespace runner
