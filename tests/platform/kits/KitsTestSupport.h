// A fixed 60 Hz clock over a bare engine, and a component that records the
// operations called on it by name.
#pragma once

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace kits_test {

using testsupport::kDt;

struct Clocked {
  eng::Engine engine;
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
};

class Recorder : public eng::Behaviour<Recorder> {
 public:
  std::vector<std::string> calls;
  void Done() { calls.push_back("Done@" + std::to_string(engine().time().frameCount)); }
  void Mark(std::string what) { calls.push_back(what + "@" + std::to_string(engine().time().frameCount)); }
  static const eng::MethodTable& methodTable() {
    static const eng::MethodTable t{eng::method("Done", &Recorder::Done), eng::method("Mark", &Recorder::Mark)};
    return t;
  }
};

inline float dist(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

}  // namespace kits_test
