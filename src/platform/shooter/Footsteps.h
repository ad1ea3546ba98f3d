// The footsteps of a walking character: a step sound each stride of ground
// covered, in turn from a few takes, louder the faster it goes. Nothing is
// heard while it is off the ground (falling, under a canopy) or when it is
// moved far in one frame (placed at a start point).
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class Footsteps : public Behaviour<Footsteps> {
 public:
  Ref<GameObject> walker;   // whose steps; this object's when empty
  Ref<AudioSource> source;  // where they are heard
  std::vector<ClipRef> steps;
  float stride = 1.7f;         // metres of ground between two steps
  float fullSpeed = 4.5f;      // metres a second at which a step is at full volume
  float quietest = 0.35f;      // the volume of the slowest step

  void onEnable() override { placed_ = false; }
  void update() override;
  int stepsTaken() const { return taken_; }

 private:
  bool placed_ = false;
  glm::vec3 last_{0.0f};
  float travelled_ = 0.0f;
  int taken_ = 0;
};

}  // namespace eng
