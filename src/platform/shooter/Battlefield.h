// What the fighters of one engine share: the noises of the fight (shots and
// blasts, heard by enemies within their reach), the living enemies (told
// when a comrade falls where they can see it), and the scene's effects, to
// which shots and blasts are shown. Installed on an engine at first use,
// like the physics world; everything runs in the order things happened.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

class EnemyAI;
class Engine;
class FightEffects;

struct Noise {
  enum class Kind { Shot, Explosion };
  Kind kind = Kind::Shot;
  glm::vec3 at{0.0f};
  float reach = 50.0f;        // heard within this distance by an enemy of hearing 1
  bool byPlayer = true;
  glm::vec3 aimedAt{0.0f};    // an enemy's shot: where it fired (what its comrades learn)
  std::uint64_t serial = 0;   // set when it is made: later noises have higher numbers
  double time = 0.0;
};

class Battlefield {
 public:
  static Battlefield& of(Engine& engine);
  explicit Battlefield(Engine& engine) : engine_(engine) {}

  void makeNoise(Noise noise);
  // Noises made after `serial`, oldest first (those of the last two seconds at most).
  template <class Fn>
  void noisesAfter(std::uint64_t serial, Fn&& fn) const {
    for (const Noise& n : noises_)
      if (n.serial > serial) fn(n);
  }
  std::uint64_t lastNoise() const { return serial_; }

  // An enemy fell at `body`, shot from `from`: the living enemies that can see it learn of it.
  void enemyDown(glm::vec3 body, glm::vec3 from);

  void add(EnemyAI& enemy);
  void remove(EnemyAI& enemy);
  const std::vector<EnemyAI*>& enemies() const { return enemies_; }

  FightEffects* effects() const { return effects_; }
  void setEffects(FightEffects* effects) { effects_ = effects; }

 private:
  void forgetOldNoises();
  Engine& engine_;
  std::vector<Noise> noises_;
  std::uint64_t serial_ = 0;
  std::vector<EnemyAI*> enemies_;
  FightEffects* effects_ = nullptr;
};

}  // namespace eng
