#include "platform/shooter/Figure.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"

namespace eng {

namespace {

// A jump further than this in one frame is a placement, not a step.
constexpr float kTeleport = 2.5f;
constexpr float kMaxSpeed = 9.0f;
// How quickly the measured speed and the raised weapon follow, seconds.
constexpr float kSpeedLag = 0.12f;
constexpr float kAimLag = 0.2f;

float approach(float value, float goal, float dt, float lag) {
  return lag <= 0.0f ? goal : value + (goal - value) * std::min(1.0f, dt / lag);
}

}  // namespace

glm::mat4 Figure::placement() const {
  glm::mat4 m = glm::mat4_cast(transform().rotation());
  m[3] = glm::vec4(transform().position(), 1.0f);
  return m;
}

const BoneHulls& Figure::hulls() const {
  if (hullsOf_ != mesh.get()) {
    hullsOf_ = mesh.get();
    hulls_ = mesh ? hullsOf(*mesh) : defaultHulls(build);
  }
  return hulls_;
}

void Figure::worldBones(BoneMatrices& out) const {
  poseSkeleton(build, pose_, out, &hulls());
  const glm::mat4 place = placement();
  for (glm::mat4& m : out) m = place * m;
  // Tipped over by whoever moves the object (a body that fell): rest what
  // is drawn on the ground, neither in it nor floating over it.
  const glm::vec3 up = transform().rotation() * glm::vec3(0, 1, 0);
  if (up.y < 0.95f) {
    const float lowest = lowestPoint(out, &hulls());
    const bool fallen = limp_ >= 1.0f;
    if (lowest < groundY_ || fallen) {
      const glm::mat4 lift = glm::translate(glm::mat4(1.0f), {0.0f, groundY_ - lowest, 0.0f});
      for (glm::mat4& m : out) m = lift * m;
    }
  }
}

void Figure::onEnable() {
  placed_ = false;
  speed_ = 0.0f;
}

void Figure::follow(float dt) {
  float aimGoal = aim;
  fightingCrouch_ = 0.0f;
  if (const EnemyAI* ai = object().get<EnemyAI>()) {
    // A fighter's body shows what it does: up with its weapon while it aims,
    // a kick at each shot, its crouch behind cover, a flinch at each hit.
    const EnemyAI::Pose p = ai->pose();
    if (p.firing && !firedSeen_) fired();
    firedSeen_ = p.firing;
    if (ai->isActiveAndEnabled() && p.aiming) aimGoal = 1.0f;
    flinch_ = std::max(flinch_, p.flinch);
    fightingCrouch_ = p.crouch;
  }
  if (const EnemyHealth* health = object().get<EnemyHealth>()) {
    if (health->dead()) limp_ = std::max(limp_, std::min(1.0f, limp_ + (fallTime > 0 ? dt / fallTime : 1.0f)));
    limp_ = std::max(limp_, health->deathFall());
  }
  aimNow_ = approach(aimNow_, aimGoal, dt, kAimLag);
}

void Figure::update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  const glm::vec3 here = transform().position();
  if (placed_ && dt > 0.0f) {
    glm::vec3 step = here - lastPosition_;
    step.y = 0.0f;
    const float distance = glm::length(step);
    const float measured = distance > kTeleport ? 0.0f : std::min(distance / dt, kMaxSpeed);
    speed_ = approach(speed_, measured, dt, kSpeedLag);
  }
  lastPosition_ = here;
  placed_ = true;
  if (speed_ < 0.05f) speed_ = 0.0f;

  follow(dt);
  if (dt > 0.0f) {
    recoil_ = std::max(0.0f, recoil_ - (recoilTime > 0 ? dt / recoilTime : 1.0f));
    flinch_ = std::max(0.0f, flinch_ - (flinchTime > 0 ? dt / flinchTime : 1.0f));
  }
  if (limp_ <= 0.0f) groundY_ = here.y;

  pose_.time = engine().time().time;
  pose_.speed = limp_ > 0.0f ? 0.0f : speed_;
  pose_.gait += pose_.speed * dt / strideLength(pose_.speed);
  pose_.gait -= std::floor(pose_.gait);
  const float squashed = std::clamp((1.0f - transform().localScale->y) / 0.38f, 0.0f, 1.0f);
  pose_.crouch = std::max({crouch, fightingCrouch_, squashMeans == Squash::Crouch ? squashed : 0.0f});
  pose_.sit = std::max(sit, squashMeans == Squash::Sit ? squashed : 0.0f);
  pose_.prone = prone;
  pose_.aim = aimNow_;
  pose_.recoil = recoil_;
  pose_.flinch = flinch_;
  pose_.limp = limp_;
}

}  // namespace eng
