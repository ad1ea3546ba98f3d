/*
 * Builds a whole person as one skinned mesh plus the body measurements that go with it.
 * buildSoldier scales a body build by the look's height, then hands one MeshBuilder in turn to
 * torso, head, arm, leg and addWeapon, which all append to the same mesh. The builder carries the
 * current bone, colour and detail from call to call, so each part sets its bone first and gives
 * its coordinates relative to that bone's joint. Strings in the look choose among fixed shapes for
 * headgear, face, vest and pack. The weapon comes last, because the hand positions it returns
 * complete the build.
 */
#include "models/SoldierModel.h"

#include <memory>

namespace models {

namespace {

using eng::Bone;
using eng::Detail;
using glm::vec2;
using glm::vec3;

// A limb hanging along -Y from its joint: a prism of `sides` faces. Its
// ends are mostly inside the next part: beyond near they are left out, and
// far, where a limb is a pixel or two wide, it has four sides.
void limb(MeshBuilder& b, float top, float bottom, float r0, float r1, int sides = 6) {
  // Nothing requires bottom to lie below top: the neck in head() runs upward, from 0 to 0.08 * k.
  const glm::vec3 from{0, top, 0}, to{0, bottom, 0};
  // The three calls cover the three detail levels once each, so a limb is neither missing nor
  // doubled at any of them.
  atDetail(b, Detail::Near, [&] { b.prism(from, to, r0, r1, sides); });
  atDetail(b, Detail::Middle, [&] { b.prism(from, to, r0, r1, sides, false); });
  atDetail(b, Detail::Far, [&] { b.prism(from, to, r0, r1, 4, false); });
}

// The round top of a helmet or hood: far, of fewer faces.
void crownDome(MeshBuilder& b, glm::vec3 base, float radius, float height) {
  atDetail(b, Detail::NearAndMiddle, [&] { b.dome(base, radius, height, 8, 2); });
  atDetail(b, Detail::Far, [&] { b.dome(base, radius, height, 6, 1); });
}

// Every measure is multiplied by k, so the head keeps its proportions at any height. +Z is the way
// the face looks.
void head(MeshBuilder& b, const SoldierLook& l, float k) {
  b.setBone(eng::boneIndex(Bone::Head));
  b.setColour(rgb(l.skin));
  limb(b, 0.0f, 0.08f * k, 0.05f * k, 0.05f * k, 5);
  const bool masked = l.face == "mask";
  // A mask is the head block itself painted in the headgear colour at 60 per cent; skin then shows
  // only on the neck and in the eye slit.
  b.setColour(masked ? rgb(l.headgearColour) * 0.6f : rgb(l.skin));
  b.block({0, 0.06f * k, 0.005f * k}, vec2(0.17f, 0.2f) * k, vec2(0.18f, 0.21f) * k, 0.23f * k);
  // The face: eyes (or an eye slit), nose, and what covers the eyes; a few
  // pixels at most beyond near.
  const float eyes = 0.19f * k, front = 0.111f * k;
  // Eyes, slit, eyewear and nose change colour between shapes, so the detail is switched for the
  // whole stretch instead of wrapping each call. The old value has to come back before the
  // headgear, or hats would exist only near.
  const Detail keep = b.detail();
  b.setDetail(Detail::Near);
  if (masked) {
    b.setColour(rgb(l.skin));
    // The slit reaches 0.002 * k beyond `front` and the eyes 0.005 * k, so the dark eyes still
    // show on the strip of skin.
    b.box({0, eyes, front - 0.004f * k}, vec3(0.13f, 0.04f, 0.012f) * k);
  }
  // Eyewear replaces the eyes. Its box is centred 0.004 * k ahead of `front`, which itself lies
  // just outside the head block, whose front reaches at most 0.005 + 0.105 = 0.110 * k.
  if (l.face == "goggles" || l.face == "shades") {
    b.setColour(l.face == "goggles" ? vec3(0.15f, 0.25f, 0.3f) : vec3(0.05f));
    b.box({0, eyes, front + 0.004f * k}, vec3(0.15f, 0.04f, 0.02f) * k);
    if (l.face == "goggles") {
      b.setColour(vec3(0.1f));
      // The strap is a thin box right through the head, a little wider than the skull, so that
      // only its rim shows at the sides.
      b.box({0, eyes, 0.0f}, vec3(0.185f, 0.02f, 0.19f) * k);
    }
  } else {
    b.setColour(vec3(0.08f));
    for (float side : {-1.0f, 1.0f}) b.box({side * 0.04f * k, eyes, front}, vec3(0.025f, 0.018f, 0.01f) * k);
  }
  if (!masked) {
    b.setColour(shade(rgb(l.skin), -0.12f));
    b.box({0, 0.16f * k, front + 0.008f * k}, vec3(0.03f, 0.05f, 0.025f) * k);
  }
  b.setDetail(keep);

  b.setColour(rgb(l.headgearColour));
  const float crown = 0.23f * k;
  if (l.headgear == "helmet") {
    crownDome(b, {0, crown - 0.03f * k, 0.0f}, 0.135f * k, 0.12f * k);
    atDetail(b, Detail::NearAndMiddle,
             [&] { b.prism({0, crown - 0.05f * k, 0}, {0, crown - 0.025f * k, 0}, 0.142f * k, 0.14f * k, 8); });
    if (l.armband) {
      // The side's band round the helmet, seen from every side.
      b.setColour(rgb(l.accent));
      // The band's radii, 0.142 to 0.134, keep it outside the dome, which starts at 0.135 lower
      // down and closes inwards. It has no end faces, as the dome fills it.
      b.prism({0, crown - 0.01f * k, 0}, {0, crown + 0.035f * k, 0}, 0.142f * k, 0.134f * k, 8, false);
      b.setColour(rgb(l.headgearColour));
    }
    b.setColour(shade(rgb(l.headgearColour), -0.3f));
    atDetail(b, Detail::Near, [&] { b.box({0, crown - 0.005f * k, 0.12f * k}, vec3(0.12f, 0.02f, 0.03f) * k); });
  } else if (l.headgear == "flight") {
    crownDome(b, {0, crown - 0.08f * k, 0.0f}, 0.15f * k, 0.18f * k);
    b.setColour(vec3(0.08f, 0.1f, 0.14f));
    b.box({0, crown - 0.035f * k, 0.125f * k}, vec3(0.17f, 0.07f, 0.04f) * k);
    b.setColour(vec3(0.15f));
    // A thin rod from the side of the helmet round to the front of the mouth, too fine to be worth
    // drawing beyond near.
    atDetail(b, Detail::Near, [&] {
      b.prism({0.13f * k, 0.14f * k, 0.0f}, {0.07f * k, 0.12f * k, 0.12f * k}, 0.008f * k, 0.008f * k, 4);
    });
  } else if (l.headgear == "hardhat") {
    crownDome(b, {0, crown - 0.02f * k, 0.0f}, 0.125f * k, 0.11f * k);
    b.prism({0, crown - 0.03f * k, 0.01f * k}, {0, crown - 0.015f * k, 0.01f * k}, 0.165f * k, 0.16f * k, 8);
  } else if (l.headgear == "cap") {
    // A peaked cap: a crown wider at its top, its band, the peak.
    b.prism({0, crown - 0.02f * k, 0}, {0, crown + 0.06f * k, 0}, 0.115f * k, 0.14f * k, 8);
    b.setColour(rgb(l.accent));
    b.prism({0, crown - 0.022f * k, 0}, {0, crown + 0.008f * k, 0}, 0.118f * k, 0.12f * k, 8);
    b.setColour(vec3(0.06f));
    b.block({0, crown - 0.02f * k, 0.15f * k}, vec2(0.17f, 0.09f) * k, vec2(0.15f, 0.07f) * k, 0.012f * k);
  } else if (l.headgear == "beret") {
    // The last argument shifts the top sideways by 0.035 * k, which makes the beret slouch to one
    // side.
    b.block({0.02f * k, crown - 0.01f * k, -0.01f * k}, vec2(0.2f, 0.23f) * k, vec2(0.16f, 0.17f) * k, 0.05f * k,
            vec2(0.035f, 0.0f) * k);
    b.setColour(rgb(l.accent));
    atDetail(b, Detail::Near, [&] { b.box({-0.05f * k, crown + 0.005f * k, 0.1f * k}, vec3(0.03f, 0.03f, 0.012f) * k); });
  } else if (l.headgear == "boonie") {
    b.prism({0, crown - 0.02f * k, 0}, {0, crown + 0.05f * k, 0}, 0.12f * k, 0.105f * k, 8);
    b.prism({0, crown - 0.03f * k, 0}, {0, crown - 0.015f * k, 0}, 0.22f * k, 0.21f * k, 10);
    if (l.armband) {
      b.setColour(rgb(l.accent));
      // The crown narrows from 0.12 to 0.105, so at the band's height it is under 0.119 wide in
      // radius; the band's 0.122 to 0.118 stays just outside it.
      b.prism({0, crown - 0.012f * k, 0}, {0, crown + 0.018f * k, 0}, 0.122f * k, 0.118f * k, 8, false);
    }
  } else if (l.headgear == "hood") {
    crownDome(b, {0, crown - 0.07f * k, -0.015f * k}, 0.135f * k, 0.15f * k);
    b.block({0, 0.06f * k, -0.05f * k}, vec2(0.2f, 0.14f) * k, vec2(0.21f, 0.16f) * k, 0.12f * k);
  } else {
    // Any headgear value not matched above ends here, with a fixed brown in place of the look's
    // headgear colour.
    b.setColour(vec3(0.16f, 0.11f, 0.07f));
    b.block({0, crown - 0.01f * k, -0.01f * k}, vec2(0.18f, 0.21f) * k, vec2(0.15f, 0.17f) * k, 0.035f * k);
  }
}

// The shoulder width in bb already includes the look's bulk, so vests and shoulder pieces measured
// from w widen with it, while the hips depend on height alone.
void torso(MeshBuilder& b, const SoldierLook& l, const eng::BodyBuild& bb, float k) {
  const float w = bb.shoulderWidth;
  b.setBone(eng::boneIndex(Bone::Hips));
  b.setColour(rgb(l.trousers));
  b.block({0, -0.13f * k, 0}, vec2(bb.hipWidth + 0.15f * k, 0.2f * k), vec2(bb.hipWidth + 0.14f * k, 0.21f * k),
          0.22f * k);
  b.setColour(shade(rgb(l.vest), -0.35f));
  b.block({0, 0.045f * k, 0}, vec2(bb.hipWidth + 0.16f * k, 0.22f * k), vec2(bb.hipWidth + 0.16f * k, 0.22f * k),
          0.04f * k);
  if (l.vestKind == "coat") {
    // The skirt of a long coat, flaring over the thighs.
    b.setColour(rgb(l.vest));
    // The skirt hangs from the hips bone, not from the thighs, so it stays in one piece while the
    // legs move. It reaches from -0.42 * k up to 0.06 * k, overlapping the belt.
    b.block({0, -0.42f * k, -0.01f * k}, vec2(bb.hipWidth + 0.24f * k, 0.27f * k),
            vec2(bb.hipWidth + 0.15f * k, 0.22f * k), 0.48f * k);
  }

  // From here on, heights count from the chest joint, no longer from the hips.
  b.setBone(eng::boneIndex(Bone::Chest));
  b.setColour(rgb(l.uniform));
  b.block({0, -0.02f * k, 0}, vec2(w - 0.08f * k, 0.19f * k), vec2(w + 0.04f * k, 0.21f * k), bb.spine - 0.01f * k);
  b.setColour(rgb(l.skin));
  // The neck starts exactly where the uniform block ends: -0.02 * k plus a height of bb.spine -
  // 0.01 * k gives bb.spine - 0.03 * k.
  limb(b, bb.spine - 0.03f * k, bb.spine + 0.03f * k, 0.055f * k, 0.05f * k, 6);

  const float vestTop = bb.spine - 0.09f * k;
  b.setColour(rgb(l.vest));
  if (l.vestKind == "plate" || l.vestKind == "hivis") {
    b.block({0, 0.07f * k, 0.005f * k}, vec2(w - 0.02f * k, 0.26f * k), vec2(w + 0.0f * k, 0.27f * k),
            vestTop - 0.07f * k);
    if (l.vestKind == "hivis") {
      b.setColour(vec3(0.92f, 0.92f, 0.85f));
      // The stripe is 0.005 * k deeper and wider than the vest's top, so its faces stand clear of
      // the vest instead of flickering in the same plane.
      b.block({0, 0.17f * k, 0.005f * k}, vec2(w + 0.005f * k, 0.275f * k), vec2(w + 0.005f * k, 0.275f * k),
              0.035f * k);
    } else {
      b.setColour(shade(rgb(l.vest), -0.2f));
      atDetail(b, Detail::NearAndMiddle, [&] {
        // The pouches' backs, at 0.125 * k, lie inside the plate, whose front is at about 0.14 *
        // k, so no gap opens behind them.
        for (float x : {-0.11f, 0.0f, 0.11f}) b.box({x * k, 0.15f * k, 0.15f * k}, vec3(0.08f, 0.1f, 0.05f) * k);
      });
    }
  } else if (l.vestKind == "heavy") {
    // This block ends at vestTop + 0.02 * k, so the collar that begins at vestTop is sunk into it.
    b.block({0, 0.03f * k, 0.01f * k}, vec2(w + 0.04f * k, 0.3f * k), vec2(w + 0.08f * k, 0.31f * k),
            vestTop - 0.01f * k);
    b.setColour(shade(rgb(l.vest), -0.25f));
    for (float side : {-1.0f, 1.0f})
      b.block({side * (w / 2 + 0.03f * k), bb.spine - 0.13f * k, 0}, vec2(0.13f, 0.17f) * k, vec2(0.11f, 0.15f) * k,
              0.09f * k);
    b.block({0, vestTop, -0.02f * k}, vec2(0.26f, 0.22f) * k, vec2(0.22f, 0.2f) * k, 0.08f * k);
    atDetail(b, Detail::NearAndMiddle, [&] {
      for (float x : {-0.12f, 0.0f, 0.12f}) b.box({x * k, 0.12f * k, 0.175f * k}, vec3(0.09f, 0.12f, 0.05f) * k);
    });
  } else if (l.vestKind == "webbing") {
    b.setColour(shade(rgb(l.vest), -0.1f));
    for (float side : {-1.0f, 1.0f}) {
      atDetail(b, Detail::NearAndMiddle, [&] {
        b.prism({side * 0.09f * k, 0.02f * k, 0.11f * k}, {side * 0.11f * k, bb.spine - 0.02f * k, 0.09f * k},
                0.02f * k, 0.02f * k, 4);
        b.prism({side * 0.09f * k, 0.02f * k, -0.11f * k}, {side * 0.11f * k, bb.spine - 0.02f * k, -0.09f * k},
                0.02f * k, 0.02f * k, 4);
      });
      // The pouch at the foot of each strap stays when the straps are dropped at the far level.
      b.box({side * 0.09f * k, 0.06f * k, 0.12f * k}, vec3(0.08f, 0.09f, 0.05f) * k);
    }
  } else if (l.vestKind == "coat") {
    b.block({0, -0.03f * k, 0}, vec2(w - 0.04f * k, 0.22f * k), vec2(w + 0.06f * k, 0.23f * k), bb.spine - 0.02f * k);
    b.setColour(shade(rgb(l.vest), 0.25f));
    atDetail(b, Detail::Near, [&] {
      for (float y : {0.1f, 0.2f, 0.3f}) b.box({0.0f, y * k, 0.118f * k}, vec3(0.025f, 0.025f, 0.01f) * k);
    });
    b.setColour(rgb(l.accent));
    for (float side : {-1.0f, 1.0f}) b.box({side * (w / 2 - 0.02f * k), bb.spine - 0.04f * k, 0}, vec3(0.09f, 0.02f, 0.12f) * k);
  }

  b.setColour(shade(rgb(l.vest), -0.15f));
  if (l.pack == "backpack") {
    b.block({0, 0.08f * k, -0.19f * k}, vec2(0.3f, 0.16f) * k, vec2(0.27f, 0.14f) * k, 0.36f * k);
    b.setColour(shade(rgb(l.vest), -0.3f));
    // The roll on top of the pack is built twice, with six sides and with four, so the outline of
    // the pack stays the same from afar.
    atDetail(b, Detail::NearAndMiddle, [&] {
      b.prism({-0.14f * k, 0.46f * k, -0.2f * k}, {0.14f * k, 0.46f * k, -0.2f * k}, 0.06f * k, 0.06f * k, 6);
    });
    atDetail(b, Detail::Far, [&] {
      b.prism({-0.14f * k, 0.46f * k, -0.2f * k}, {0.14f * k, 0.46f * k, -0.2f * k}, 0.06f * k, 0.06f * k, 4);
    });
  } else if (l.pack == "radio") {
    b.setColour(vec3(0.22f, 0.24f, 0.2f));
    b.block({0, 0.12f * k, -0.17f * k}, vec2(0.24f, 0.12f) * k, vec2(0.24f, 0.12f) * k, 0.28f * k);
    b.setColour(vec3(0.08f));
    atDetail(b, Detail::NearAndMiddle, [&] {
      b.prism({0.08f * k, 0.4f * k, -0.19f * k}, {0.1f * k, 1.0f * k, -0.21f * k}, 0.007f * k, 0.004f * k, 4);
    });
  }
}

// Each segment is drawn in its own joint's frame, from slightly above the joint down to its
// length. That overlap fills the shoulder and elbow when they bend.
void arm(MeshBuilder& b, const SoldierLook& l, const eng::BodyBuild& bb, float k, Bone upper, Bone fore, Bone hand,
         bool band) {
  b.setBone(eng::boneIndex(upper));
  b.setColour(l.vestKind == "coat" ? rgb(l.vest) : rgb(l.uniform));
  limb(b, 0.04f * k, -bb.upperArm, 0.06f * k * l.bulk, 0.048f * k, 6);
  if (band) {
    b.setColour(rgb(l.accent));
    // The band is 0.062 against the sleeve's 0.06 at the shoulder, both times bulk, so it lies on
    // the cloth.
    limb(b, -0.05f * k, -0.1f * k, 0.062f * k * l.bulk, 0.06f * k * l.bulk, 6);
  }
  b.setBone(eng::boneIndex(fore));
  b.setColour(l.vestKind == "coat" ? rgb(l.vest) : rgb(l.uniform));
  limb(b, 0.01f * k, -bb.forearm * 0.85f, 0.048f * k, 0.04f * k, 6);
  b.setColour(shade(l.vestKind == "coat" ? rgb(l.vest) : rgb(l.uniform), -0.2f));
  // The cuff begins at 80 per cent of the forearm while the sleeve runs to 85, so the two overlap
  // and leave no ring open.
  limb(b, -bb.forearm * 0.8f, -bb.forearm, 0.044f * k, 0.042f * k, 6);
  b.setBone(eng::boneIndex(hand));
  b.setColour(rgb(l.hands));
  b.block({0, -0.09f * k, 0.005f * k}, vec2(0.055f, 0.045f) * k, vec2(0.075f, 0.05f) * k, 0.09f * k);
}

void leg(MeshBuilder& b, const SoldierLook& l, const eng::BodyBuild& bb, float k, Bone thigh, Bone shin, Bone foot) {
  b.setBone(eng::boneIndex(thigh));
  b.setColour(rgb(l.trousers));
  limb(b, 0.05f * k, -bb.thigh, 0.09f * k, 0.068f * k, 6);
  b.setBone(eng::boneIndex(shin));
  // Still in the trousers' colour. The cloth ends at 62 per cent of the shin and the boot begins
  // at 58, hiding the seam.
  limb(b, 0.02f * k, -bb.shin * 0.62f, 0.066f * k, 0.055f * k, 6);
  b.setColour(shade(rgb(l.trousers), -0.2f));
  atDetail(b, Detail::NearAndMiddle, [&] { b.box({0, -0.02f * k, 0.06f * k}, vec3(0.09f, 0.09f, 0.03f) * k); });
  b.setColour(rgb(l.boots));
  limb(b, -bb.shin * 0.58f, -bb.shin, 0.062f * k, 0.058f * k, 6);
  b.setBone(eng::boneIndex(foot));
  // The top is shorter than the sole and shifted back by 0.03 * k: the heel stays nearly upright,
  // from -0.085 to -0.07, while the toe slopes from 0.175 back to 0.1.
  b.block({0, -bb.ankle, 0.045f * k}, vec2(0.1f, 0.26f) * k, vec2(0.09f, 0.17f) * k, bb.ankle + 0.03f * k,
          vec2(0.0f, -0.03f * k));
  b.setColour(shade(rgb(l.boots), -0.5f));
  atDetail(b, Detail::NearAndMiddle, [&] {
    // Being 0.001 lower and slightly larger all round keeps the sole's faces apart from those of
    // the boot.
    b.block({0, -bb.ankle - 0.001f, 0.045f * k}, vec2(0.105f, 0.265f) * k, vec2(0.105f, 0.265f) * k, 0.02f * k);
  });
}

}  // namespace

// The weapon is not scaled with the soldier: its shape goes to addWeapon as given, so a tall and a
// short soldier hold the same size of gun.
SoldierModel buildSoldier(const SoldierLook& l, const WeaponShape& weapon) {
  SoldierModel out;
  const float k = l.height;
  eng::BodyBuild bb = eng::BodyBuild{}.scaled(k);
  // This must come before torso(), which takes its width from bb.
  bb.shoulderWidth *= l.bulk;
  auto mesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder b(*mesh);
  torso(b, l, bb, k);
  head(b, l, k);
  arm(b, l, bb, k, Bone::UpperArmLeft, Bone::ForearmLeft, Bone::HandLeft, l.armband);
  arm(b, l, bb, k, Bone::UpperArmRight, Bone::ForearmRight, Bone::HandRight, l.armband);
  leg(b, l, bb, k, Bone::ThighLeft, Bone::ShinLeft, Bone::FootLeft);
  leg(b, l, bb, k, Bone::ThighRight, Bone::ShinRight, Bone::FootRight);
  b.setBone(eng::boneIndex(Bone::Weapon));
  const WeaponGrips grips = addWeapon(b, weapon);
  // The grips are written after the build was scaled, so they stay in the weapon's own measures
  // and match the unscaled mesh.
  bb.grip = grips.grip;
  bb.foregrip = grips.foregrip;
  bb.stock = grips.stock;
  bb.oneHanded = grips.oneHanded;
  // The bounds are computed once all parts, weapon included, are in the mesh.
  mesh->computeBounds();
  out.mesh = std::move(mesh);
  out.build = bb;
  return out;
}

}  // namespace models
