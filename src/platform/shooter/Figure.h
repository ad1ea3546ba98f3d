// A person's body: a skinned model posed by the skeleton (Skeleton.h) every
// time it is drawn, from what the figure's object does.
//
// It steps as fast as its object moves over the ground, whoever moves it
// (its fighting, a walk to a point, an animation), with a walking or running
// cycle whose length matches the speed. An enemy's body follows its fighting
// and health on the same object (EnemyAI::pose): the weapon comes up while it
// aims, kicks with every shot, the body kneels behind cover and flinches at
// every hit, and once dead it goes slack as it falls (its object turned over
// by EnemyHealth) and lies still on the ground. Figures that nobody fights with
// (the menu's soldier, the intros' comrades) are posed through the public
// fields; an intro that lowers a body by squashing its object (scale Y below
// 1) gets it drawn at full height, kneeling or seated that far.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Visuals.h"
#include "platform/shooter/Skeleton.h"

namespace eng {

class Figure : public Behaviour<Figure> {
 public:
  enum class Squash { Crouch, Sit };

  ModelRef mesh;  // skinned: every vertex in the frame of its bone
  BodyBuild build;
  glm::vec4 tint{1.0f};
  float shadowRadius = 0.45f;
  // The pose when nothing else drives it.
  float crouch = 0.0f;
  float sit = 0.0f;
  float prone = 0.0f;
  float aim = 0.0f;
  Squash squashMeans = Squash::Crouch;
  // How quickly a recoil and a flinch die away, seconds.
  float recoilTime = 0.15f;
  float flinchTime = 0.2f;
  float fallTime = 0.6f;

  void fired() { recoil_ = 1.0f; }
  void hit() { flinch_ = 1.0f; }

  // What the body does now.
  const PoseState& pose() const { return pose_; }
  // Its object's place and turn in the world, without its scale.
  glm::mat4 placement() const;
  // The bones in the world: placement times the posed skeleton, raised
  // (when the object has been tipped over) so that nothing of the model
  // reaches below the ground the figure stood on.
  void worldBones(BoneMatrices& out) const;
  // The model's extent in each bone's frame.
  const BoneHulls& hulls() const;

  void onEnable() override;
  void update() override;

 private:
  void follow(float dt);

  PoseState pose_;
  glm::vec3 lastPosition_{0.0f};
  bool placed_ = false;
  float speed_ = 0.0f;
  float recoil_ = 0.0f;
  float flinch_ = 0.0f;
  float aimNow_ = 0.0f;
  float limp_ = 0.0f;
  float groundY_ = 0.0f;
  bool firedSeen_ = false;
  float fightingCrouch_ = 0.0f;
  mutable const ModelMesh* hullsOf_ = nullptr;
  mutable BoneHulls hulls_{};
};

}  // namespace eng
