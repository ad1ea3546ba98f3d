// A soldier's small skeleton, posed in code: sixteen rigid bones whose
// matrices come from a handful of numbers (how fast it walks, how far it
// crouches, whether it aims, a recoil and a flinch that die away, a fall).
//
// The figure's frame has its feet on the ground at the origin, +Y up and +Z
// the way it faces (+X to its right). Every bone has a frame of its own whose
// origin is its joint: the hips at the pelvis, the chest at the small of the
// back, the head at the base of the neck, each limb at its upper joint with
// the limb hanging along its -Y axis, a foot at the ankle with its toe along
// +Z, and the weapon at its pistol grip with its barrel along +Z. A skinned
// model gives each vertex in the frame of its bone; the posed matrices take
// those frames into the figure's frame.
//
// The legs are turned joint by joint (a walking or running cycle, kneeling,
// sitting, lying prone); the weapon is placed at the shoulder (aimed) or low
// (at ease), and the arms reach it by two-bone inverse kinematics, so the
// hands stay on the weapon's grips in every pose. Last, the whole body is
// lowered or raised so that its lowest point rests on the ground.
#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct ModelMesh;

enum class Bone : int {
  Hips,
  Chest,
  Head,
  UpperArmLeft,
  ForearmLeft,
  HandLeft,
  UpperArmRight,
  ForearmRight,
  HandRight,
  ThighLeft,
  ShinLeft,
  FootLeft,
  ThighRight,
  ShinRight,
  FootRight,
  Weapon,
};
inline constexpr int kBoneCount = 16;
constexpr int boneIndex(Bone b) { return static_cast<int>(b); }

using BoneMatrices = std::array<glm::mat4, kBoneCount>;

// The corners of what the model draws of each bone, in the bone's own frame
// (each point once): what the grounding rests on the ground.
using BoneHulls = std::array<std::vector<glm::vec3>, kBoneCount>;

// A body's proportions, metres.
struct BodyBuild {
  float ankle = 0.07f;  // the ankle joint above the sole
  float shin = 0.42f;
  float thigh = 0.44f;
  float hipWidth = 0.20f;   // between the hip joints
  float waist = 0.08f;      // hips up to the chest joint
  float spine = 0.50f;      // chest joint up to the base of the neck
  float shoulderWidth = 0.40f;
  float shoulderDrop = 0.05f;  // shoulder joints below the base of the neck
  float upperArm = 0.31f;
  float forearm = 0.29f;
  // The weapon's grips in its own frame: the hand that fires holds `grip`,
  // the other `foregrip` (both on the grip for a pistol).
  glm::vec3 grip{0.0f};
  glm::vec3 foregrip{0.0f, 0.02f, 0.30f};
  float stock = 0.22f;     // from the grip back to the butt, which sits at the shoulder
  bool oneHanded = false;  // a pistol, held out in both hands

  float hipHeight() const { return ankle + shin + thigh; }
  // The same body `factor` times as tall.
  BodyBuild scaled(float factor) const;
};

// What the body is doing. Values between the named ones blend.
struct PoseState {
  double time = 0.0;      // seconds, for breathing
  float gait = 0.0f;      // the stepping cycle's phase, in whole cycles
  float speed = 0.0f;     // over the ground, metres a second
  float crouch = 0.0f;    // 1 kneeling
  float sit = 0.0f;       // 1 sitting on the ground
  float prone = 0.0f;     // 1 lying on the belly
  float aim = 0.0f;       // 0 weapon held low, 1 at the shoulder
  float aimPitch = 0.0f;  // degrees above level
  float recoil = 0.0f;    // 1 the moment a shot leaves, back to 0
  float flinch = 0.0f;    // 1 the moment a hit lands, back to 0
  float fall = 0.0f;      // 1 fallen flat on its back
  float limp = 0.0f;      // 1 dead: no breath, the weapon dropped
};

// How long one stepping cycle (two steps) carries the body at `speed`.
float strideLength(float speed);

// Bone matrices for the pose; `hulls` (may be null) lets the grounding rest
// what is drawn, rather than the joints, on the ground.
void poseSkeleton(const BodyBuild& build, const PoseState& pose, BoneMatrices& out, const BoneHulls* hulls = nullptr);

// The lowest height a posed body reaches: of its hulls' points, or of its
// joints and soles when `hulls` is null.
float lowestPoint(const BoneMatrices& bones, const BoneHulls* hulls, const glm::mat4& placement = glm::mat4(1.0f));

// The bones' points of a model: each vertex's position once, under its bone.
BoneHulls hullsOf(const ModelMesh& mesh);

// The corners of boxes round the bones of a plain body of this build (for
// grounding a figure whose model has none).
BoneHulls defaultHulls(const BodyBuild& build);

}  // namespace eng
