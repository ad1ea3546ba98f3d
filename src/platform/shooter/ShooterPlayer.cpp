#include "platform/shooter/ShooterPlayer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/shooter/InputState.h"

namespace eng {

void ShooterPlayer::heal(float amount, bool /*hungerThirst*/) {
  if (dead_) return;
  hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void ShooterPlayer::applyDamage(float amount) {
  if (dead_ || invulnerable || amount <= 0) return;
  hitPoints = std::max(0.0f, hitPoints - amount);
  if (hitPoints <= 0) {
    die();
    return;
  }
  if (AudioSource* v = voice.get(); v && hurtSound && engine().time().time >= quietUntil_) {
    quietUntil_ = engine().time().time + kCryGap;
    v->playOneShot(hurtSound);
  }
}

void ShooterPlayer::die() {
  dead_ = true;
  if (AudioSource* v = voice.get(); v && deathSound) v->playOneShot(deathSound);
  onDeath.invoke();
}

void ShooterPlayer::countHeadShot() {
  ++headShots_;
  onHeadShot.invoke();
}

glm::vec3 ShooterPlayer::eyePosition() const {
  if (const GameObject* v = view.get()) return v->transform().position();
  return transform().position() + glm::vec3(0, standingEyeHeight, 0);
}

void ShooterPlayer::update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  const InputState* in = input.get();
  GameObject* v = view.get();

  float eye = standingEyeHeight, speed = walkSpeed;
  if (dead_) {
    eye = proneEyeHeight * 0.5f;
    speed = 0;
  } else if (in && in->proneHold) {
    eye = proneEyeHeight;
    speed = proneSpeed;
  } else if (in && in->crouchHold) {
    eye = crouchingEyeHeight;
    speed = crouchSpeed;
  }
  if (v) {
    glm::vec3 p = v->transform().localPosition;
    p.y += (eye - p.y) * std::min(1.0f, 10.0f * dt);
    v->transform().localPosition = p;
  }

  glm::vec3 forward = v ? v->transform().forward() : transform().forward();
  forward.y = 0;
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  glm::vec3 walk(0.0f);
  if (in && !dead_) walk = (forward * in->moveY + right * in->moveX) * speed;

  CharacterController* cc = object().get<CharacterController>();
  if (!cc) {
    transform().setPosition(transform().position() + walk * dt);
    return;
  }
  verticalSpeed_ = cc->isGrounded() ? -1.0f : verticalSpeed_ - gravity * dt;
  cc->move((walk + glm::vec3(0, verticalSpeed_, 0)) * dt);
}

}  // namespace eng
