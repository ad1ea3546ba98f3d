/*
 * Runs the player's body: damage and healing change the hit points until death latches, and update
 * turns the input state into an eye height and a move over the ground. Both damage overloads end
 * in the DamageInfo one, which keeps the figures, plays the cries and calls die() once. The
 * velocity is measured from where the object really ended up, so a wall that stops the walk shows
 * in it.
 */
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
  DamageInfo info;
  info.amount = amount;
  info.origin = transform().position();
  applyDamage(info);
}

void ShooterPlayer::applyDamage(const DamageInfo& info) {
  if (dead_ || invulnerable || info.amount <= 0) return;
  const float before = hitPoints;
  hitPoints = std::max(0.0f, hitPoints - info.amount);
  // Counts only the points really lost: a hit of 30 at 10 hit points adds 10, while lastHurt_
  // keeps the full 30.
  damageTaken_ += before - hitPoints;
  ++hitsTaken_;
  lastHurt_ = {info.amount, info.origin, info.kind, engine().time().time};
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
  // Set before the event, so listeners already see dead() as true.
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

glm::vec3 ShooterPlayer::chestPosition() const {
  const glm::vec3 feet = transform().position();
  const glm::vec3 eye = eyePosition();
  return feet + (eye - feet) * 0.7f;
}

Posture ShooterPlayer::posture() const {
  const InputState* in = input.get();
  if (in && in->proneHold) return Posture::Prone;
  if (in && in->crouchHold) return Posture::Crouching;
  return Posture::Standing;
}

void ShooterPlayer::update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  const InputState* in = input.get();
  GameObject* v = view.get();
  const glm::vec3 before = transform().position();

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
    // Closes a share of the gap each frame: with dt 0.02 a fifth, so going from 1.6 to 1.0 starts
    // with a step of 0.12. The cap of 1 prevents overshoot in frames longer than 0.1 s.
    p.y += (eye - p.y) * std::min(1.0f, 10.0f * dt);
    v->transform().localPosition = p;
  }

  glm::vec3 forward = v ? v->transform().forward() : transform().forward();
  forward.y = 0;
  // A view straight up or down leaves no heading, and normalizing it would divide by zero.
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  glm::vec3 walk(0.0f);
  if (in && !dead_) walk = (forward * in->moveY + right * in->moveX) * speed;

  if (CharacterController* cc = object().get<CharacterController>()) {
    // On the ground a small downward speed holds the controller to the floor and keeps fall speed
    // from building up.
    verticalSpeed_ = cc->isGrounded() ? -1.0f : verticalSpeed_ - gravity * dt;
    cc->move((walk + glm::vec3(0, verticalSpeed_, 0)) * dt);
  } else {
    transform().setPosition(transform().position() + walk * dt);
  }
  if (dt > 0) {
    // A jump of the rig (placed at the start point) is no walking.
    glm::vec3 moved = (transform().position() - before) / dt;
    moved.y = 0;
    velocity_ = glm::length(moved) <= 2.0f * walkSpeed ? moved : glm::vec3(0.0f);
  }
}

}  // namespace eng
