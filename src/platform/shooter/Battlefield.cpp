#include "platform/shooter/Battlefield.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/shooter/EnemyAI.h"

namespace eng {

namespace {
constexpr double kNoiseKept = 2.0;  // seconds a noise stays to be heard
}

Battlefield& Battlefield::of(Engine& engine) {
  if (Battlefield* b = engine.find<Battlefield>()) return *b;
  // A hook owns it, so it lives exactly as long as its engine; each frame
  // it lets go of the noises no one can hear any more.
  auto field = std::make_shared<Battlefield>(engine);
  engine.provide(*field);
  engine.addHook(FrameStep::Physics, [field] { field->forgetOldNoises(); });
  return *field;
}

void Battlefield::forgetOldNoises() {
  if (noises_.empty()) return;
  const double now = engine_.time().time;
  std::erase_if(noises_, [&](const Noise& n) { return n.time < now - kNoiseKept; });
}

void Battlefield::makeNoise(Noise noise) {
  noise.serial = ++serial_;
  noise.time = engine_.time().time;
  noises_.push_back(noise);
}

void Battlefield::enemyDown(glm::vec3 body, glm::vec3 from) {
  // Over a copy: an enemy told may change the list (it never does today, but cheaply safe).
  const std::vector<EnemyAI*> told = enemies_;
  for (EnemyAI* e : told)
    if (std::find(enemies_.begin(), enemies_.end(), e) != enemies_.end()) e->seeComradeFall(body, from);
}

void Battlefield::add(EnemyAI& enemy) {
  if (std::find(enemies_.begin(), enemies_.end(), &enemy) == enemies_.end()) enemies_.push_back(&enemy);
}

void Battlefield::remove(EnemyAI& enemy) { std::erase(enemies_, &enemy); }

}  // namespace eng
