/*
 * Builds guns from a short description and reports where the hands, shoulder and muzzle belong on
 * them. The frame string picks a pistol, built by scaling one fixed design, or a long gun, whose
 * parts are laid out as shares of its length. In both, the origin is at the top of the grip, +Z
 * points to the muzzle and the stock lies at negative Z. addWeapon appends to whatever mesh, bone
 * and detail the caller has set up and puts the caller's colour back; weaponMesh wraps it to give
 * a weapon as a mesh of its own.
 */
#include "models/WeaponModel.h"

#include <algorithm>
#include <memory>

namespace models {

namespace {

// What the three shares leave over is bare barrel. For the defaults and a length of 1 with a
// stock, the stock takes 0.3 behind the grip, the receiver ends at 0.24 - 0.05 = 0.19, the
// handguard at 0.41 and the muzzle is at 0.7.
struct Layout {
  float stock = 0.3f;     // shares of the length
  float receiver = 0.24f;
  float handguard = 0.22f;
};

// An unknown frame is not an error: it gets the defaults above. Pistols never come here, as
// addWeapon branches off first.
Layout layoutOf(const std::string& frame) {
  if (frame == "carbine") return {0.28f, 0.25f, 0.2f};
  if (frame == "smg") return {0.3f, 0.32f, 0.14f};
  if (frame == "shotgun") return {0.33f, 0.2f, 0.2f};
  if (frame == "mg") return {0.25f, 0.3f, 0.18f};
  if (frame == "sniper") return {0.28f, 0.2f, 0.16f};
  return {};
}

// A block along Z from z0 to z1 whose bottom and top edges run from
// (y0, y0 + h0) at z0 to (y1, y1 + h1) at z1, `half` wide each side.
void bar(MeshBuilder& b, float z0, float z1, float y0, float h0, float y1, float h1, float half0, float half1) {
  const glm::vec3 p[8] = {{-half0, y0, z0},      {half0, y0, z0},      {half0, y0 + h0, z0}, {-half0, y0 + h0, z0},
                          {-half1, y1, z1},      {half1, y1, z1},      {half1, y1 + h1, z1}, {-half1, y1 + h1, z1}};
  // The middle of the block, passed with every face to tell its inner side from its outer, so the
  // corner lists below need not all turn the same way.
  const glm::vec3 inside{0.0f, (y0 + h0 / 2 + y1 + h1 / 2) / 2, (z0 + z1) / 2};
  b.polygon({p[0], p[1], p[2], p[3]}, inside);
  b.polygon({p[4], p[5], p[6], p[7]}, inside);
  b.polygon({p[0], p[1], p[5], p[4]}, inside);
  b.polygon({p[3], p[2], p[6], p[7]}, inside);
  b.polygon({p[0], p[3], p[7], p[4]}, inside);
  b.polygon({p[1], p[2], p[6], p[5]}, inside);
}

// A tube along Z; far (in an enemy's hands), of four sides and open.
void along(MeshBuilder& b, float z0, float z1, float y, float r, int sides = 6) {
  atDetail(b, eng::Detail::NearAndMiddle, [&] { b.prism({0.0f, y, z0}, {0.0f, y, z1}, r, r, sides); });
  atDetail(b, eng::Detail::Far, [&] { b.prism({0.0f, y, z0}, {0.0f, y, z1}, r, r, 4, false); });
}

// Small parts (rails, guards, sights, rings) are a pixel or two once the
// weapon is not near: they are left out there.
template <class Add>
void small(MeshBuilder& b, Add add) {
  atDetail(b, eng::Detail::Near, add);
}

WeaponGrips addPistol(MeshBuilder& b, const WeaponShape& s) {
  const Rgb metal = rgb(s.metal), furniture = rgb(s.furniture);
  // The design is drawn for a length of 0.22, where k is 1. Shorter than 0.12 is taken as 0.12, so
  // a zero length still gives a visible pistol with k about 0.55.
  const float k = std::max(s.length, 0.12f) / 0.22f;
  const Rgb keep = b.colour();
  b.setColour(metal);
  // The slide and the frame under it, the muzzle at the front of the slide.
  bar(b, -0.045f * k, 0.16f * k, 0.005f * k, 0.036f * k, 0.005f * k, 0.036f * k, 0.015f * k, 0.015f * k);
  b.setColour(shade(metal, -0.25f));
  bar(b, -0.03f * k, 0.12f * k, -0.015f * k, 0.022f * k, -0.012f * k, 0.02f * k, 0.013f * k, 0.013f * k);
  along(b, 0.16f * k, 0.168f * k, 0.024f * k, 0.006f * k);
  b.setColour(furniture);
  b.block({0.0f, -0.1f * k, -0.035f * k}, {0.028f * k, 0.042f * k}, {0.028f * k, 0.04f * k}, 0.09f * k,
          {0.0f, 0.022f * k});
  b.setColour(shade(metal, -0.2f));
  bar(b, 0.0f, 0.06f * k, -0.04f * k, 0.008f * k, -0.04f * k, 0.008f * k, 0.005f * k, 0.005f * k);
  b.setColour(keep);
  WeaponGrips g;
  // Halfway down the grip. The second hand gets the same place and the stock length is zero, since
  // there is nothing else to hold or to shoulder.
  g.grip = {0.0f, -0.05f * k, -0.01f * k};
  g.foregrip = g.grip;
  g.stock = 0.0f;
  g.muzzle = 0.17f * k;
  g.oneHanded = true;
  return g;
}

}  // namespace

WeaponGrips addWeapon(MeshBuilder& b, const WeaponShape& s) {
  if (s.frame == "pistol") return addPistol(b, s);
  const Rgb metal = rgb(s.metal), furniture = rgb(s.furniture);
  const Rgb keep = b.colour();
  const Layout lay = layoutOf(s.frame);
  // The limits keep the layout in order: even at 0.4 the smallest receiver share gives 0.2 * 0.4 -
  // 0.05 = 0.03, still ahead of the grip, and a stock is at least 0.1 long.
  const float L = std::max(s.length, 0.4f);
  const float bulk = std::clamp(s.bulk, 0.06f, 0.4f);
  // Without a butt the 0.06 is just the part of the receiver behind the grip, which starts at
  // -0.06. The total length is kept, so a missing stock lengthens the barrel instead.
  const float stockLength = s.butt == "none" ? 0.06f : lay.stock * L;
  const float front = L - stockLength;            // grip to muzzle
  const float receiverEnd = lay.receiver * L - 0.05f;
  const float handguardEnd = receiverEnd + lay.handguard * L;
  const float half = bulk * 0.28f;
  const float bottom = -0.035f;  // the receiver's underside, just above the grip
  const bool heavy = s.frame == "mg";
  const Rgb dark = shade(metal, -0.3f);

  // Receiver, with a step down to the handguard.
  b.setColour(metal);
  bar(b, -0.06f, receiverEnd, bottom, bulk, bottom, bulk * 0.9f, half, half);
  b.setColour(shade(metal, 0.12f));
  small(b, [&] {
    bar(b, receiverEnd * 0.15f, receiverEnd * 0.8f, bottom + bulk, bulk * 0.12f, bottom + bulk * 0.9f, bulk * 0.12f,
        half * 0.6f, half * 0.6f);
  });

  // Pistol grip (the hand's place) and trigger guard.
  b.setColour(furniture);
  // The top is shifted 0.03 forward of the foot, which rakes the grip backwards.
  b.block({0.0f, bottom - 0.1f, -0.035f}, {0.034f, 0.052f}, {0.034f, 0.05f}, 0.1f, {0.0f, 0.03f});
  b.setColour(dark);
  small(b, [&] { bar(b, 0.015f, 0.085f, bottom - 0.04f, 0.008f, bottom - 0.04f, 0.008f, 0.006f, 0.006f); });

  // Handguard, barrel, muzzle.
  const float barrelY = bottom + bulk * 0.62f;
  const float barrelR = bulk * (heavy ? 0.16f : s.frame == "shotgun" ? 0.15f : 0.1f);
  if (s.frame == "shotgun") {
    // The magazine tube under the barrel and the pump round it.
    b.setColour(dark);
    along(b, receiverEnd, front - 0.06f, barrelY - barrelR * 2.2f, barrelR * 0.9f);
    b.setColour(furniture);
    // The pump covers from 3.6 to 1.0 barrel radii below the barrel's axis; the tube, between 3.1
    // and 1.3, therefore passes inside it.
    bar(b, receiverEnd + 0.06f, handguardEnd + 0.04f, barrelY - barrelR * 3.6f, barrelR * 2.6f,
        barrelY - barrelR * 3.6f, barrelR * 2.6f, half * 1.05f, half * 1.05f);
    small(b, [&] {
      for (int rib = 0; rib < 4; ++rib) {
        const float z = receiverEnd + 0.09f + 0.035f * static_cast<float>(rib);
        // Taller and wider than the pump by a little, so the ribs stand out on every side.
        bar(b, z, z + 0.015f, barrelY - barrelR * 3.75f, barrelR * 2.9f, barrelY - barrelR * 3.75f, barrelR * 2.9f,
            half * 1.12f, half * 1.12f);
      }
    });
  } else {
    b.setColour(heavy ? dark : furniture);
    bar(b, receiverEnd, handguardEnd, bottom + bulk * 0.12f, bulk * 0.78f, bottom + bulk * 0.2f, bulk * 0.66f,
        half * 0.95f, half * 0.85f);
    if (heavy) {
      // A cooling jacket: rings along the handguard.
      b.setColour(shade(metal, -0.1f));
      small(b, [&] {
        // Rings 0.02 long, one every 0.05, so their number follows the handguard. With a length of
        // 1 it runs from 0.25 to 0.43 and gets rings at 0.28, 0.33 and 0.38.
        for (float z = receiverEnd + 0.03f; z < handguardEnd - 0.02f; z += 0.05f)
          bar(b, z, z + 0.02f, bottom + bulk * 0.08f, bulk * 0.86f, bottom + bulk * 0.08f, bulk * 0.86f, half * 1.05f,
              half * 1.05f);
      });
    }
  }
  b.setColour(dark);
  along(b, handguardEnd - 0.02f, front, barrelY, barrelR);
  if (s.muzzleBrake || heavy) {
    b.setColour(shade(metal, -0.15f));
    // Goes 0.005 past the barrel so that it covers its open end; the muzzle position returned
    // stays at `front`.
    bar(b, front - 0.06f, front + 0.005f, barrelY - barrelR * 1.6f, barrelR * 3.2f, barrelY - barrelR * 1.6f,
        barrelR * 3.2f, barrelR * 1.5f, barrelR * 1.5f);
  }

  // Sights.
  b.setColour(dark);
  // The height of the rail's top at the rear of the receiver, from which the sights are placed.
  const float top = bottom + bulk * 1.12f;
  if (s.sight == "scope") {
    const float r = bulk * 0.2f;
    // Leaves 0.03 of air under the tube. The two mounts below reach from top - 0.01 to top +
    // 0.035, so they sink into both the rail and the scope.
    const float y = top + r + 0.03f;
    b.setColour(shade(metal, -0.4f));
    along(b, -0.02f, receiverEnd + 0.04f, y, r, 8);
    atDetail(b, eng::Detail::NearAndMiddle, [&] {
      b.prism({0, y, receiverEnd + 0.04f}, {0, y, receiverEnd + 0.1f}, r, r * 1.45f, 8);
      b.prism({0, y, -0.06f}, {0, y, -0.02f}, r * 1.3f, r, 8);
    });
    small(b, [&] {
      bar(b, 0.03f, 0.05f, top - 0.01f, 0.045f, top - 0.01f, 0.045f, 0.01f, 0.01f);
      bar(b, receiverEnd - 0.04f, receiverEnd - 0.02f, top - 0.01f, 0.045f, top - 0.01f, 0.045f, 0.01f, 0.01f);
    });
  } else if (s.sight == "dot") {
    b.setColour(shade(metal, -0.4f));
    // Unlike the plain sight, this one is kept at all the caller's detail levels.
    bar(b, receiverEnd * 0.3f, receiverEnd * 0.3f + 0.08f, top - 0.005f, 0.05f, top - 0.005f, 0.05f, 0.022f,
        0.022f);
  } else {
    small(b, [&] {
      bar(b, receiverEnd * 0.1f, receiverEnd * 0.1f + 0.03f, top - 0.01f, 0.03f, top - 0.01f, 0.03f, 0.008f, 0.008f);
    });
  }
  b.setColour(dark);
  small(b, [&] {
    // The front post is added whatever the sight. It starts on the barrel's axis and ends exactly
    // at `top`, as 0.62 + 0.5 = 1.12 of the bulk.
    bar(b, handguardEnd - 0.03f, handguardEnd - 0.01f, barrelY, bulk * 0.5f, barrelY, bulk * 0.5f, 0.006f, 0.006f);
  });

  // Magazine, ahead of the grip.
  const float magZ = 0.07f;
  const float magDepth = 0.06f + bulk * 0.15f;
  // Only these four names add a magazine; with any other value the colour is set but nothing is
  // drawn.
  b.setColour(s.magazine == "box" ? shade(furniture, 0.1f) : dark);
  if (s.magazine == "straight") {
    const float h = 0.1f + bulk * 0.6f;
    bar(b, magZ, magZ + magDepth, bottom - h, h, bottom - h, h, half * 0.7f, half * 0.7f);
  } else if (s.magazine == "curved") {
    const float h = 0.09f + bulk * 0.4f;
    bar(b, magZ, magZ + magDepth, bottom - h, h, bottom - h, h, half * 0.7f, half * 0.7f);
    // The curve is a second piece under the first, moved forward by 0.035 and tilted up by 0.02 at
    // its front. It overlaps the upper piece by 0.01 at the back so that the bend stays closed.
    bar(b, magZ + 0.035f, magZ + magDepth + 0.045f, bottom - 2 * h + 0.01f, h, bottom - 2 * h + 0.03f, h,
        half * 0.7f, half * 0.7f);
  } else if (s.magazine == "box") {
    bar(b, magZ - 0.01f, magZ + 0.13f, bottom - 0.13f, 0.13f, bottom - 0.13f, 0.13f, half * 1.6f, half * 1.6f);
  } else if (s.magazine == "drum") {
    // A short cylinder lying across the gun. Its radius of 0.085 is more than the 0.08 its axis
    // lies below the receiver, so the two touch.
    b.prism({-half * 1.3f, bottom - 0.08f, magZ + 0.05f}, {half * 1.3f, bottom - 0.08f, magZ + 0.05f}, 0.085f,
            0.085f, 10);
  }

  // Stock.
  b.setColour(furniture);
  const float butt = -stockLength;
  if (s.butt == "fixed") {
    // Ending at -0.05 puts the stock 0.01 inside the receiver, whose rear is at -0.06. It is
    // deeper at the butt than at the receiver.
    bar(b, butt, -0.05f, bottom - bulk * 0.55f, bulk * 1.25f, bottom + bulk * 0.05f, bulk * 0.8f, half * 0.9f,
        half * 0.8f);
    b.setColour(shade(furniture, -0.35f));
    small(b, [&] {
      bar(b, butt - 0.015f, butt, bottom - bulk * 0.56f, bulk * 1.27f, bottom - bulk * 0.56f, bulk * 1.27f,
          half * 0.92f, half * 0.92f);
    });
  } else if (s.butt == "skeleton") {
    b.setColour(dark);
    bar(b, butt, -0.05f, bottom + bulk * 0.55f, 0.02f, bottom + bulk * 0.6f, 0.02f, 0.008f, 0.008f);
    bar(b, butt, -0.05f, bottom - bulk * 0.2f, 0.02f, bottom + bulk * 0.05f, 0.02f, 0.008f, 0.008f);
    // The shoulder plate joins the ends of the two thin struts; it is not limited to near, nor are
    // they.
    bar(b, butt - 0.015f, butt + 0.01f, bottom - bulk * 0.3f, bulk * 0.95f, bottom - bulk * 0.3f, bulk * 0.95f,
        half * 0.7f, half * 0.7f);
  }

  // A bipod folded under the front of the handguard; a sniper's bolt.
  small(b, [&] {
    if (s.bipod) {
      b.setColour(dark);
      for (float side : {-1.0f, 1.0f})
        b.prism({side * half * 0.8f, bottom + bulk * 0.1f, handguardEnd - 0.02f},
                {side * half * 1.6f, bottom - bulk * 0.2f, handguardEnd + 0.2f}, 0.008f, 0.008f, 4);
    }
    if (s.frame == "sniper") {
      b.setColour(dark);
      // The bolt's handle sticks out on the +X side only, with a small cube as its knob.
      b.prism({half, bottom + bulk * 0.7f, receiverEnd * 0.45f},
              {half + 0.06f, bottom + bulk * 0.55f, receiverEnd * 0.4f}, 0.008f, 0.008f, 4);
      b.box({half + 0.065f, bottom + bulk * 0.55f, receiverEnd * 0.4f}, glm::vec3(0.022f));
    }
  });
  // The colour has changed many times by now; the caller gets back the one it had set.
  b.setColour(keep);

  WeaponGrips g;
  g.grip = {0.0f, bottom - 0.05f, -0.01f};
  // The front hand goes midway along the handguard, at z = 0.3 in the example of length 1. On a
  // shotgun it is lower, to match the pump under the barrel.
  g.foregrip = {0.0f, bottom + (s.frame == "shotgun" ? -barrelR * 2.0f : bulk * 0.1f), (receiverEnd + handguardEnd) / 2};
  g.stock = stockLength;
  g.muzzle = front;
  return g;
}

// The grips are dropped here, as nobody holds this weapon. The shape is the same as in a soldier's
// hands, since both come from addWeapon.
eng::ModelRef weaponMesh(const WeaponShape& shape) {
  auto mesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder b(*mesh);
  addWeapon(b, shape);
  mesh->computeBounds();
  return mesh;
}

}  // namespace models
