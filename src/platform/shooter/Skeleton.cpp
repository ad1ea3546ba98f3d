/*
 * Poses a figure from a few state values and writes one matrix per bone, all in the figure's own
 * space. poseSkeleton works from the hips up to the chest and head, places the weapon, fits the
 * arms to it, adds the legs, tips the whole over for a fall and finally sets it on the ground.
 * That last step uses lowestPoint, fed with the point sets that hullsOf takes from a mesh or
 * defaultHulls makes from boxes. Nothing is kept between calls, so the same input gives the same
 * pose.
 */
#include "platform/shooter/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Visuals.h"

namespace eng {

namespace {

using glm::mat4;
using glm::vec3;

constexpr float kPi = std::numbers::pi_v<float>;

mat4 move(vec3 v) { return glm::translate(mat4(1.0f), v); }
// Turns about the figure's or a bone's axes; a positive pitch (about X)
// tips +Y towards +Z (forwards), a positive yaw (about Y) turns +Z towards +X.
mat4 pitch(float radians) { return glm::rotate(mat4(1.0f), radians, vec3(1, 0, 0)); }
mat4 yaw(float radians) { return glm::rotate(mat4(1.0f), radians, vec3(0, 1, 0)); }
mat4 roll(float radians) { return glm::rotate(mat4(1.0f), radians, vec3(0, 0, 1)); }

vec3 pointOf(const mat4& m, vec3 p) { return vec3(m * glm::vec4(p, 1.0f)); }
// The zero in w leaves the matrix's translation out.
vec3 directionOf(const mat4& m, vec3 d) { return vec3(m * glm::vec4(d, 0.0f)); }

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float ease(float x) {
  x = clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

// A limb's frame: its joint at `from`, its -Y axis towards `to`, its Z axis
// as near `front` as that allows.
mat4 limbFrame(vec3 from, vec3 to, vec3 front) {
  vec3 along = to - from;
  const float length = glm::length(along);
  // A limb of no length has no direction and is taken as hanging straight down.
  const vec3 y = length > 1e-6f ? -along / length : vec3(0, 1, 0);
  vec3 z = front - glm::dot(front, y) * y;
  // When `front` runs along the limb nothing of it is left, so Z comes from a coordinate axis
  // instead. The test on y.x picks one that is not parallel to the limb, since a zero cross
  // product could not be normalized.
  if (glm::length(z) < 1e-4f) z = std::abs(y.x) < 0.9f ? glm::cross(vec3(1, 0, 0), y) : glm::cross(y, vec3(0, 0, 1));
  z = glm::normalize(z);
  // This order keeps the frame right-handed, a pure rotation that blend can turn into a
  // quaternion.
  const vec3 x = glm::cross(y, z);
  mat4 m(1.0f);
  m[0] = glm::vec4(x, 0.0f);
  m[1] = glm::vec4(y, 0.0f);
  m[2] = glm::vec4(z, 0.0f);
  m[3] = glm::vec4(from, 1.0f);
  return m;
}

// Where the elbow (or knee) of a two-bone limb goes for its end to reach
// `target` (or get as near as its length allows), bending towards `pole`.
vec3 bendPoint(vec3 root, vec3 target, float a, float b, vec3 pole, vec3& end) {
  const vec3 d = target - root;
  const float length = glm::length(d);
  const vec3 along = length > 1e-6f ? d / length : vec3(0, -1, 0);
  // Stays a millimetre short of fully straight and fully folded, which keeps the triangle real and
  // the division by reach finite even when both bones are equally long.
  const float reach = std::clamp(length, std::abs(a - b) + 1e-3f, a + b - 1e-3f);
  // The law of cosines gives the angle at the root. With both bones 0.3 and the target 0.3 away,
  // cosA is 0.5 and sinA 0.87, so the joint lies 0.15 along the line and 0.26 to the side.
  const float cosA = std::clamp((a * a + reach * reach - b * b) / (2.0f * a * reach), -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  vec3 side = pole - glm::dot(pole, along) * along;
  // A pole in line with the limb gives no side to bend to. The substitute need not be square to
  // the limb, which is why the next step projects once more.
  if (glm::length(side) < 1e-5f) side = std::abs(along.y) < 0.9f ? vec3(0, -1, 0) : vec3(1, 0, 0);
  side = glm::normalize(side - glm::dot(side, along) * along);
  // On the line to the target but at the clamped distance, so callers must use this end and not
  // the target to keep the bones' lengths.
  end = root + along * reach;
  return root + a * (cosA * along + sinA * side);
}

// Slerps the rotation and moves the position in a straight line; mixing the matrices directly
// would shear and shrink the result. Both inputs must be rigid, because between the ends any scale
// would be lost.
mat4 blend(const mat4& a, const mat4& b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  const glm::quat qa = glm::quat_cast(glm::mat3(a));
  const glm::quat qb = glm::quat_cast(glm::mat3(b));
  mat4 m = glm::mat4_cast(glm::slerp(qa, qb, t));
  m[3] = glm::vec4(glm::mix(vec3(a[3]), vec3(b[3]), t), 1.0f);
  return m;
}

// One leg's joint angles, so that stepping and resting poses can be mixed as numbers before any
// matrix is built.
struct Leg {
  float swing = 0.0f;   // the thigh forwards, radians
  float bend = 0.0f;    // the knee
  float spread = 0.0f;  // the thigh outwards
  float foot = 0.0f;    // the foot's own pitch, toe down
  bool levelFoot = true;
};

Leg mixLeg(const Leg& a, const Leg& b, float t) {
  Leg m;
  m.swing = a.swing + (b.swing - a.swing) * t;
  m.bend = a.bend + (b.bend - a.bend) * t;
  m.spread = a.spread + (b.spread - a.spread) * t;
  m.foot = a.foot + (b.foot - a.foot) * t;
  // A flag has no middle value, so it changes over halfway.
  m.levelFoot = t < 0.5f ? a.levelFoot : b.levelFoot;
  return m;
}

}  // namespace

// Scales only the body lengths listed here. The stock and the grips keep their size, so a smaller
// figure carries the same weapon.
BodyBuild BodyBuild::scaled(float f) const {
  BodyBuild b = *this;
  for (float* v : {&b.ankle, &b.shin, &b.thigh, &b.hipWidth, &b.waist, &b.spine, &b.shoulderWidth, &b.shoulderDrop,
                   &b.upperArm, &b.forearm})
    *v *= f;
  return b;
}

float strideLength(float speed) { return std::clamp(0.9f + 0.45f * speed, 1.0f, 2.6f); }

// Limp fades out the living motion, that is stepping, aiming, breathing, flinch and recoil, while
// the postures stay. Heights are only relative until the last step puts the lowest point at zero.
void poseSkeleton(const BodyBuild& build, const PoseState& in, BoneMatrices& out, const BoneHulls* hulls) {
  const float alive = 1.0f - clamp01(in.limp);
  const float prone = ease(in.prone);
  // Prone outranks sitting and sitting outranks crouching: each weight is cut by those above it,
  // so with prone at 1 the other two are 0 whatever the input says.
  const float sit = ease(in.sit) * (1.0f - prone);
  const float crouch = ease(in.crouch) * (1.0f - prone) * (1.0f - sit);
  const float still = std::max({prone, sit, crouch});
  // Lying prone brings the weapon up even when the input does not ask for aim.
  const float aim = std::max(clamp01(in.aim), prone) * alive;
  const float flinch = clamp01(in.flinch) * alive;
  const float recoil = clamp01(in.recoil) * alive;

  // The stepping cycle: a walk up to about 1.4 m/s, a run from 2 m/s on.
  const float walk = clamp01(in.speed / 1.4f) * (1.0f - still) * alive;
  const float run = clamp01((in.speed - 2.0f) / 1.5f) * walk;
  // One unit of gait is a full cycle of two steps, one with each leg.
  const float phase = 2.0f * kPi * in.gait;
  const float amplitude = 0.36f * walk + 0.3f * run;
  const float lift = 0.55f + 0.8f * run;
  Leg left, right;
  left.swing = amplitude * std::sin(phase);
  right.swing = -left.swing;
  // The knee bends most as the thigh swings forward past the hip, which lifts the foot clear. For
  // the left leg that is gait 0; at 0.25 the thigh is furthest forward and the knee nearly
  // straight. The right leg does the same half a cycle later.
  left.bend = walk * (0.08f + lift * std::max(0.0f, std::cos(phase)));
  right.bend = walk * (0.08f + lift * std::max(0.0f, -std::cos(phase)));
  left.spread = right.spread = 0.03f;

  // Kneeling on the right knee, the left foot planted.
  Leg kneelFront{1.5f, 1.45f, 0.05f, 0.0f, true};
  Leg kneelBack{0.05f, 1.6f, 0.06f, 0.6f, false};
  // Sitting on the ground, knees up.
  Leg seated{2.2f, 2.6f, 0.16f, 0.0f, true};
  // Lying flat, toes down.
  Leg flat{0.0f, 0.05f, 0.07f, 1.2f, false};
  // Each posture is laid over the one before, so a full weight replaces the stepping entirely and
  // a partial one passes smoothly between them.
  left = mixLeg(mixLeg(mixLeg(left, kneelFront, crouch), seated, sit), flat, prone);
  right = mixLeg(mixLeg(mixLeg(right, kneelBack, crouch), seated, sit), flat, prone);

  const float breath = 0.012f * std::sin(2.0f * kPi * 0.27f * static_cast<float>(in.time)) * alive;
  // A quarter turn forward for prone lays the body face down with the head ahead.
  const float hipsPitch = 0.5f * kPi * prone + 0.08f * crouch - 0.12f * sit;
  const mat4 hips = move({0.0f, build.hipHeight(), 0.0f}) * pitch(hipsPitch);

  const float lean = 0.04f * walk + 0.16f * run + 0.14f * crouch - 0.05f * sit - 0.35f * flinch - 0.05f * recoil;
  const float twist = 0.07f * walk * std::sin(phase) - 0.12f * aim * (1.0f - prone);
  const mat4 chest = hips * move({0.0f, build.waist + 0.3f * breath, 0.0f}) * pitch(lean + breath) * yaw(twist);
  // The head turns back against the prone hips to look ahead, and when upright it follows the aim;
  // a positive aimPitch looks up.
  const mat4 head = chest * move({0.0f, build.spine, 0.0f}) *
                    pitch(-1.2f * prone - 0.3f * flinch + 0.1f * aim * (1.0f - prone) -
                          glm::radians(in.aimPitch) * (1.0f - prone)) *
                    yaw(0.12f * aim * (1.0f - prone));

  const vec3 shoulderLeft = pointOf(chest, {-build.shoulderWidth / 2, build.spine - build.shoulderDrop, 0.0f});
  const vec3 shoulderRight = pointOf(chest, {build.shoulderWidth / 2, build.spine - build.shoulderDrop, 0.0f});

  // The weapon: shouldered along the aim, or held low across the body.
  const mat4 aimFrame = pitch(-glm::radians(in.aimPitch));
  mat4 shouldered, low;
  if (build.oneHanded) {
    const vec3 middle = (shoulderLeft + shoulderRight) * 0.5f;
    shouldered = move(middle + directionOf(aimFrame, {0.0f, -0.06f, 0.52f})) * aimFrame;
    low = move(shoulderRight + vec3(0.02f, -0.52f, 0.16f)) * pitch(1.1f);
  } else {
    shouldered = move(shoulderRight + directionOf(aimFrame, {-0.1f, -0.06f, build.stock})) * aimFrame;
    low = move(shoulderRight + vec3(-0.2f, -0.33f, 0.18f)) * yaw(-0.55f) * pitch(0.5f);
  }
  mat4 weapon = blend(low, shouldered, aim);
  // The kick is measured along the weapon's own axes, then applied in the figure's space: up to
  // 0.06 back, with the muzzle raised by 0.14 radians, about 8 degrees.
  const vec3 kickBack = directionOf(weapon, {0.0f, 0.01f, -0.06f});
  weapon = move(kickBack * recoil) * weapon * pitch(-0.14f * recoil);

  // The arms reach for the grips, elbows down and out; a dead body's hang.
  const vec3 front = directionOf(chest, {0, 0, 1});
  // The hands are derived from the weapon, so the weapon must have its place before the arms are
  // solved.
  vec3 handRight = pointOf(weapon, build.grip + vec3(0.0f, -0.02f, -0.04f));
  vec3 handLeft = pointOf(weapon, build.oneHanded ? build.grip + vec3(-0.03f, -0.03f, 0.0f)
                                                  : build.foregrip + vec3(0.0f, -0.03f, 0.0f));
  const float limp = clamp01(in.limp);
  const float armLength = build.upperArm + build.forearm;
  const vec3 hangLeft = shoulderLeft + directionOf(chest, {-0.1f, -armLength * 0.98f, 0.08f});
  handRight = glm::mix(handRight, shoulderRight + directionOf(chest, {0.1f, -armLength * 0.98f, 0.08f}), limp);
  // A pistol held low is held in one hand; the other hangs.
  if (build.oneHanded) handLeft = glm::mix(hangLeft, handLeft, aim);
  handLeft = glm::mix(handLeft, hangLeft, limp);
  vec3 wristRight, wristLeft;
  const vec3 elbowRight = bendPoint(shoulderRight, handRight, build.upperArm, build.forearm,
                                    directionOf(chest, {0.7f, -1.0f, -0.3f}), wristRight);
  const vec3 elbowLeft = bendPoint(shoulderLeft, handLeft, build.upperArm, build.forearm,
                                   directionOf(chest, {-0.5f, -1.0f, -0.1f}), wristLeft);
  if (limp > 0.0f) {
    // The weapon stays in the right hand as the arm goes slack.
    const mat4 held = move(wristRight) * mat4(glm::mat3(limbFrame(elbowRight, wristRight, front))) * pitch(-1.4f) *
                      move(-build.grip);
    // Only here is the wrist known, so the slack weapon is placed after the arms. The shift by
    // minus the grip puts the grip itself at the wrist.
    weapon = blend(weapon, held, limp);
  }

  out[boneIndex(Bone::Hips)] = hips;
  out[boneIndex(Bone::Chest)] = chest;
  out[boneIndex(Bone::Head)] = head;
  out[boneIndex(Bone::UpperArmLeft)] = limbFrame(shoulderLeft, elbowLeft, front);
  out[boneIndex(Bone::ForearmLeft)] = limbFrame(elbowLeft, wristLeft, front);
  // The hand has no target of its own: it carries on in the forearm's direction, and the far point
  // serves only to give that direction.
  out[boneIndex(Bone::HandLeft)] = limbFrame(wristLeft, wristLeft + (wristLeft - elbowLeft), front);
  out[boneIndex(Bone::UpperArmRight)] = limbFrame(shoulderRight, elbowRight, front);
  out[boneIndex(Bone::ForearmRight)] = limbFrame(elbowRight, wristRight, front);
  out[boneIndex(Bone::HandRight)] = limbFrame(wristRight, wristRight + (wristRight - elbowRight), front);
  out[boneIndex(Bone::Weapon)] = weapon;

  // Chains thigh, shin and foot from the hips; `side` is -1 for the left leg and 1 for the right.
  auto legBones = [&](const Leg& leg, float side, Bone thigh, Bone shin, Bone foot) {
    const mat4 t = hips * move({side * build.hipWidth / 2, 0.0f, 0.0f}) * roll(-side * leg.spread) * pitch(-leg.swing);
    const mat4 s = t * move({0.0f, -build.thigh, 0.0f}) * pitch(leg.bend);
    // A planted foot stays level with the ground whatever the leg does.
    const float level = leg.swing - leg.bend - hipsPitch;
    // The level angle cancels the pitches above it. Kneeling on the front leg, they are 0.08 - 1.5
    // + 1.45 = 0.03, so the foot gets -0.03 and lies flat.
    const mat4 f = s * move({0.0f, -build.shin, 0.0f}) * pitch(leg.levelFoot ? level + leg.foot : leg.foot);
    out[boneIndex(thigh)] = t;
    out[boneIndex(shin)] = s;
    out[boneIndex(foot)] = f;
  };
  legBones(left, -1.0f, Bone::ThighLeft, Bone::ShinLeft, Bone::FootLeft);
  legBones(right, 1.0f, Bone::ThighRight, Bone::ShinRight, Bone::FootRight);

  // Falling flat on the back, turning about the heels.
  if (in.fall > 0.0f) {
    // Half a fall is 45 degrees. The turn applies to every bone, the weapon included, so the pose
    // goes over as one piece.
    const float angle = 0.5f * kPi * ease(in.fall);
    const vec3 heels{0.0f, 0.0f, -0.08f};
    const mat4 over = move(heels) * pitch(-angle) * move(-heels);
    for (mat4& m : out) m = over * m;
  }

  // Must come last, since posture, steps and fall all change which point is lowest. It stops a
  // crouched figure from floating and a lying one from sinking in.
  const float lowest = lowestPoint(out, hulls);
  for (mat4& m : out) m = move({0.0f, -lowest, 0.0f}) * m;
}

// Finds the lowest height of the bones after `placement`. With hulls it tests their points;
// without them it falls back on the joints and two estimated soles.
float lowestPoint(const BoneMatrices& bones, const BoneHulls* hulls, const glm::mat4& placement) {
  float lowest = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const mat4 m = placement * bones[i];
    if (!hulls) {
      lowest = std::min(lowest, m[3].y);
      continue;
    }
    // Only the height of each point is wanted: one row of the matrix.
    const glm::vec4 row{m[0].y, m[1].y, m[2].y, m[3].y};
    for (const vec3& p : (*hulls)[i]) lowest = std::min(lowest, row.x * p.x + row.y * p.y + row.z * p.z + row.w);
  }
  if (!hulls) {
    // The soles: a little below each ankle.
    for (Bone foot : {Bone::FootLeft, Bone::FootRight})
      lowest = std::min(lowest, pointOf(placement * bones[static_cast<std::size_t>(boneIndex(foot))], {0, -0.07f, 0}).y);
  }
  // Hulls without a single point leave the start value, which would throw the figure far away as
  // an offset; zero leaves it in place.
  return lowest == std::numeric_limits<float>::max() ? 0.0f : lowest;
}

// Sorts the mesh's vertices by the bone they belong to. Despite the name, inner points stay in;
// only repeats are dropped.
BoneHulls hullsOf(const ModelMesh& mesh) {
  BoneHulls hulls{};
  for (const ModelVertex& v : mesh.vertices) {
    // The index is stored as a float, and adding a half before the cut rounds it, so 2.999 becomes
    // 3.
    const int bone = static_cast<int>(v.bone + 0.5f);
    if (bone < 0 || bone >= kBoneCount) continue;
    hulls[static_cast<std::size_t>(bone)].push_back(v.position);
  }
  for (std::vector<vec3>& points : hulls) {
    // std::unique removes only neighbours, so equal positions must first be brought together.
    // Fewer points make each lowestPoint call cheaper.
    std::sort(points.begin(), points.end(),
              [](const vec3& a, const vec3& b) { return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
  }
  return hulls;
}

// Stands in for a mesh with one box per bone, in the bone's own frame. Eight corners are enough
// because a turned box always has a corner at its lowest height.
BoneHulls defaultHulls(const BodyBuild& b) {
  BoneHulls hulls{};
  auto set = [&](Bone bone, vec3 low, vec3 high) {
    std::vector<vec3>& points = hulls[static_cast<std::size_t>(boneIndex(bone))];
    // The bits of `corner` choose low or high for x, y and z: 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner)
      points.emplace_back(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
  };
  set(Bone::Hips, {-0.17f, -0.12f, -0.11f}, {0.17f, 0.1f, 0.11f});
  set(Bone::Chest, {-0.2f, 0.0f, -0.12f}, {0.2f, b.spine, 0.13f});
  set(Bone::Head, {-0.12f, 0.0f, -0.13f}, {0.12f, 0.3f, 0.13f});
  // Limb boxes reach down -Y from the joint by the bone's length, matching the direction in which
  // the bone frames point.
  for (Bone arm : {Bone::UpperArmLeft, Bone::UpperArmRight}) set(arm, {-0.06f, -b.upperArm, -0.06f}, {0.06f, 0.03f, 0.06f});
  for (Bone arm : {Bone::ForearmLeft, Bone::ForearmRight}) set(arm, {-0.05f, -b.forearm, -0.05f}, {0.05f, 0.0f, 0.05f});
  for (Bone hand : {Bone::HandLeft, Bone::HandRight}) set(hand, {-0.04f, -0.09f, -0.04f}, {0.04f, 0.0f, 0.04f});
  for (Bone thigh : {Bone::ThighLeft, Bone::ThighRight}) set(thigh, {-0.08f, -b.thigh, -0.08f}, {0.08f, 0.04f, 0.08f});
  for (Bone shin : {Bone::ShinLeft, Bone::ShinRight}) set(shin, {-0.06f, -b.shin, -0.06f}, {0.06f, 0.0f, 0.06f});
  // The box ends an ankle's height below the joint, where the sole is, and reaches further ahead
  // than behind for the toes.
  for (Bone foot : {Bone::FootLeft, Bone::FootRight}) set(foot, {-0.06f, -b.ankle, -0.08f}, {0.06f, 0.04f, 0.2f});
  set(Bone::Weapon, {-0.03f, -0.12f, -b.stock}, {0.03f, 0.06f, 0.6f});
  return hulls;
}

}  // namespace eng
