/*
 * Adds simple vehicles and air objects to a MeshBuilder as coloured boxes, prisms and flat faces.
 * Each function is independent of the others, shares only two colours with them, and works in its
 * own local frame at fixed sizes, apart from the rotor and the canopy, which take a span. They set
 * the builder's colour as they go and leave the last one in place, so a caller must set its own
 * colour afterwards. Thin parts are made of two faces with opposite directions, so that they show
 * from both sides.
 */
#include "models/Vehicles.h"

#include <cmath>
#include <numbers>

namespace models {

namespace {

using glm::vec3;

constexpr Rgb kWindscreen{0.16f, 0.22f, 0.28f};
constexpr Rgb kBlack{0.1f, 0.1f, 0.11f};

}  // namespace

// The parts meet end to end along Z: the cabin box covers -1.5 to 1.9, the nose carries on from
// 1.9 to 3.1 and the boom from -1.5 back to -7.6. Moving or resizing the cabin means moving both
// neighbours.
void addHelicopter(MeshBuilder& b, Rgb paint) {
  // The cabin, narrowing to the nose and the tail, on two skids.
  b.setColour(paint);
  b.box({0, 0, 0.2f}, {2.3f, 1.8f, 3.4f});
  b.setColour(shade(paint, 0.06f));
  b.prism({0, 0.05f, 1.9f}, {0, -0.1f, 3.1f}, 1.05f, 0.45f, 8);
  b.setColour(kWindscreen);
  b.prism({0, 0.28f, 1.95f}, {0, 0.1f, 2.9f}, 0.82f, 0.35f, 8, false);
  b.setColour(shade(paint, -0.12f));
  b.block({0, 0.9f, -0.2f}, {1.3f, 2.2f}, {1.0f, 1.6f}, 0.5f);
  b.setColour(paint);
  b.prism({0, 0.35f, -1.5f}, {0, 0.6f, -7.6f}, 0.55f, 0.22f, 6);
  b.setColour(shade(paint, -0.08f));
  // The fin is two outward faces 0.1 apart, without edges between them.
  b.facing({{0.05f, 0.5f, -6.6f}, {0.05f, 0.5f, -7.9f}, {0.05f, 2.1f, -8.3f}, {0.05f, 2.1f, -7.5f}}, {1, 0, 0});
  b.facing({{-0.05f, 0.5f, -6.6f}, {-0.05f, 0.5f, -7.9f}, {-0.05f, 2.1f, -8.3f}, {-0.05f, 2.1f, -7.5f}}, {-1, 0, 0});
  b.setColour(kBlack);
  // The tail rotor is a plain upright bar in the body's mesh, so unlike the main rotor it cannot
  // turn on its own.
  b.box({0.18f, 1.5f, -7.9f}, {0.06f, 1.2f, 0.16f});
  for (float side : {-1.0f, 1.0f}) {
    b.prism({side * 1.05f, -1.25f, -1.6f}, {side * 1.05f, -1.25f, 1.9f}, 0.06f, 0.06f, 4);
    b.prism({side * 1.05f, -1.25f, 1.9f}, {side * 1.05f, -1.05f, 2.3f}, 0.06f, 0.06f, 4);
    // The struts start at y -0.85, just inside the cabin floor at -0.9, and end on the skid's axis
    // at -1.25.
    for (float z : {-0.8f, 1.1f}) b.prism({side * 0.85f, -0.85f, z}, {side * 1.05f, -1.25f, z}, 0.05f, 0.05f, 4);
  }
  // Side doors and their windows.
  b.setColour(kWindscreen);
  // The cabin's side is at 1.15 and the pane reaches from 1.14 to 1.18, so it is sunk in a little
  // and stands 0.03 proud.
  for (float side : {-1.0f, 1.0f}) b.box({side * 1.16f, 0.3f, 0.5f}, {0.04f, 0.6f, 1.4f});
  b.setColour(kBlack);
  b.prism({0, 1.15f, 0}, {0, 1.35f, 0}, 0.18f, 0.14f, 6);
}

void addRotor(MeshBuilder& b, float span) {
  b.setColour(kBlack);
  b.prism({0, -0.1f, 0}, {0, 0.1f, 0}, 0.22f, 0.2f, 6);
  // Each pass lays one strip across the full span through the hub, which makes two blades: the
  // first along X, the second a quarter turn on, along Z. The strips are 0.36 wide and have no
  // thickness, hence one face up and one down.
  for (int i = 0; i < 2; ++i) {
    const float a = kPi * 0.5f * static_cast<float>(i);
    const vec3 along{std::cos(a), 0, std::sin(a)};
    const vec3 across{-along.z, 0, along.x};
    const vec3 tip = along * (span / 2), width = across * 0.18f;
    b.facing({-tip - width, -tip + width, tip + width, tip - width}, {0, 1, 0});
    b.facing({-tip - width, -tip + width, tip + width, tip - width}, {0, -1, 0});
  }
}

// Body, nose and nozzle share the Z axis, and the nose starts with the 0.62 radius the body ends
// with, so the skin is continuous there.
void addFighter(MeshBuilder& b, Rgb paint, Rgb marking) {
  b.setColour(paint);
  b.prism({0, 0, -3.2f}, {0, 0, 2.2f}, 0.5f, 0.62f, 8);
  b.setColour(shade(paint, -0.1f));
  b.prism({0, 0, 2.2f}, {0, -0.05f, 3.6f}, 0.62f, 0.06f, 8);
  b.setColour(kWindscreen);
  b.dome({0, 0.4f, 1.1f}, 0.42f, 0.42f, 8, 2);
  b.setColour(kBlack);
  b.prism({0, 0, -3.45f}, {0, 0, -3.2f}, 0.35f, 0.45f, 8);
  // Swept wings and the tail, as thin slabs.
  auto slab = [&](std::initializer_list<vec3> outline, float thick) {
    std::vector<vec3> top, bottom;
    for (const vec3& p : outline) {
      top.push_back(p + vec3(0, thick / 2, 0));
      bottom.push_back(p - vec3(0, thick / 2, 0));
    }
    b.facing(top, {0, 1, 0});
    b.facing(bottom, {0, -1, 0});
    for (std::size_t i = 0; i < top.size(); ++i) {
      // The remainder joins the last corner back to the first, closing the rim.
      const std::size_t j = (i + 1) % top.size();
      b.polygon({top[i], top[j], bottom[j], bottom[i]}, {0, 0, 0});
    }
  };
  b.setColour(shade(paint, 0.05f));
  // The roots at x = 0.4 lie inside the fuselage, so the joint needs no geometry of its own. The
  // left wing mirrors these points and lists them in reverse, which keeps both outlines turning
  // the same way.
  slab({{0.4f, -0.1f, 1.2f}, {4.0f, -0.1f, -1.0f}, {4.0f, -0.1f, -1.6f}, {0.4f, -0.1f, -1.4f}}, 0.12f);
  slab({{-0.4f, -0.1f, 1.2f}, {-0.4f, -0.1f, -1.4f}, {-4.0f, -0.1f, -1.6f}, {-4.0f, -0.1f, -1.0f}}, 0.12f);
  slab({{0.3f, 0.05f, -2.3f}, {1.8f, 0.05f, -3.1f}, {1.8f, 0.05f, -3.4f}, {0.3f, 0.05f, -3.3f}}, 0.08f);
  slab({{-0.3f, 0.05f, -2.3f}, {-0.3f, 0.05f, -3.3f}, {-1.8f, 0.05f, -3.4f}, {-1.8f, 0.05f, -3.1f}}, 0.08f);
  b.setColour(marking);
  b.facing({{0.05f, 0.4f, -2.2f}, {0.05f, 0.4f, -3.3f}, {0.05f, 1.7f, -3.5f}, {0.05f, 1.7f, -2.9f}}, {1, 0, 0});
  b.facing({{-0.05f, 0.4f, -2.2f}, {-0.05f, 0.4f, -3.3f}, {-0.05f, 1.7f, -3.5f}, {-0.05f, 1.7f, -2.9f}}, {-1, 0, 0});
  // The wing's upper face is at -0.1 + 0.06 = -0.04; the disc sits 0.01 above it.
  for (float side : {-1.0f, 1.0f}) b.disc({side * 3.0f, -0.03f, -1.0f}, 0.3f, 0.3f, 8);
}

// The cloth is an arc of seven flat cells from 27 to 153 degrees, not a full half circle, so its
// edges are about 0.89 of the span apart. With a span of 8 they lie at x = -3.56 and 3.56, y =
// 4.91, and the arc's top would be at y = 6.
void addCanopy(MeshBuilder& b, float span, Rgb cloth, Rgb stripe) {
  const int cells = 7;
  const float depth = span * 0.42f;
  for (int i = 0; i < cells; ++i) {
    const float a0 = kPi * (0.15f + 0.7f * static_cast<float>(i) / cells);
    // The end angle uses the same formula as the next cell's start, so neighbours share an edge
    // without a crack.
    const float a1 = kPi * (0.15f + 0.7f * static_cast<float>(i + 1) / cells);
    const vec3 p0{-std::cos(a0) * span / 2, std::sin(a0) * span * 0.25f + 4.0f, 0};
    const vec3 p1{-std::cos(a1) * span / 2, std::sin(a1) * span * 0.25f + 4.0f, 0};
    // Even cells are cloth, odd ones stripe, so both outermost cells are cloth.
    b.setColour(i % 2 ? stripe : cloth);
    b.facing({p0 + vec3(0, 0, -depth / 2), p1 + vec3(0, 0, -depth / 2), p1 + vec3(0, 0, depth / 2),
              p0 + vec3(0, 0, depth / 2)},
             {0, 1, 0});
    b.facing({p0 + vec3(0, 0, -depth / 2), p1 + vec3(0, 0, -depth / 2), p1 + vec3(0, 0, depth / 2),
              p0 + vec3(0, 0, depth / 2)},
             {0, -1, 0});
    if (i == 0 || i == cells - 1) continue;
  }
  // The four lines run from one point at (0, 1.4, 0) up to the four quarters of the cloth.
  b.setColour({0.85f, 0.85f, 0.8f});
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      b.prism({0, 1.4f, 0}, {x * span * 0.4f, 4.0f + span * 0.08f, z * depth * 0.4f}, 0.015f, 0.015f, 3);
}

void addMissile(MeshBuilder& b) {
  b.setColour({0.86f, 0.86f, 0.82f});
  b.prism({0, 0, -0.9f}, {0, 0, 0.6f}, 0.15f, 0.15f, 8);
  b.setColour({0.75f, 0.2f, 0.15f});
  b.prism({0, 0, 0.6f}, {0, 0, 0.9f}, 0.15f, 0.0f, 8);
  b.setColour({0.3f, 0.3f, 0.3f});
  for (int i = 0; i < 4; ++i) {
    const float a = kPi * 0.5f * static_cast<float>(i);
    const vec3 out{std::cos(a), std::sin(a), 0};
    // Each fin is a triangle rooted at 0.14, inside the body's radius of 0.15, and reaching out to
    // 0.4. For i = 0 it points along +X and its faces look down and up.
    b.facing({out * 0.14f + vec3(0, 0, -0.9f), out * 0.4f + vec3(0, 0, -0.9f), out * 0.14f + vec3(0, 0, -0.5f)},
             {out.y, -out.x, 0});
    b.facing({out * 0.14f + vec3(0, 0, -0.9f), out * 0.4f + vec3(0, 0, -0.9f), out * 0.14f + vec3(0, 0, -0.5f)},
             {-out.y, out.x, 0});
  }
}

// Heights from -0.5 to 0.5 and a radius of 0.5 fill the unit box. Only the painted band goes
// beyond it, by 0.005, to stay off the tank's wall.
void addFuelTank(MeshBuilder& b) {
  b.setColour({0.62f, 0.6f, 0.52f});
  b.prism({0, -0.5f, 0}, {0, 0.42f, 0}, 0.5f, 0.5f, 12);
  b.setColour({0.55f, 0.53f, 0.46f});
  b.prism({0, 0.42f, 0}, {0, 0.5f, 0}, 0.5f, 0.3f, 12);
  b.setColour({0.72f, 0.25f, 0.15f});
  b.prism({0, 0.05f, 0}, {0, 0.15f, 0}, 0.505f, 0.505f, 12, false);
}

// Here the origin is on the ground under the middle, not at the centre: the wheels have radius
// 0.35 and their axles are at y 0.35, so they touch y = 0.
void addLauncher(MeshBuilder& b, Rgb paint) {
  b.setColour(paint);
  b.box({0, 0.45f, 0}, {2.2f, 0.5f, 3.2f});
  b.setColour(kBlack);
  for (float z : {-1.0f, 0.0f, 1.0f})
    for (float x : {-1.05f, 1.05f}) b.prism({x - 0.12f, 0.35f, z}, {x + 0.12f, 0.35f, z}, 0.35f, 0.35f, 8);
  b.setColour(shade(paint, -0.15f));
  b.box({0, 0.95f, -0.2f}, {1.6f, 0.5f, 1.6f});
  b.setColour(shade(paint, 0.08f));
  // The rails begin on top of the upper box, at 0.95 + 0.25 = 1.2, and climb 1 over 1.5 forward,
  // about 34 degrees.
  for (float x : {-0.6f, 0.0f, 0.6f}) b.prism({x, 1.2f, -0.9f}, {x, 2.2f, 0.6f}, 0.2f, 0.2f, 6);
}

}  // namespace models
