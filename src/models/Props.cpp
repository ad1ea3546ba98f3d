#include "models/Props.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace models {

namespace {

using eng::Detail;
using glm::vec2;
using glm::vec3;

constexpr Rgb kGlass{0.13f, 0.16f, 0.2f};
constexpr Rgb kDark{0.12f, 0.11f, 0.1f};
constexpr Rgb kSnow{0.93f, 0.95f, 0.98f};

Rgb rgbOf(const std::array<float, 3>& c) { return rgb(c); }

// Draws `add` under an extra placement (a turn and a shift within the prop).
template <class Add>
void within(MeshBuilder& b, const glm::mat4& local, Add add) {
  const glm::mat4 keep = b.placement();
  b.setPlacement(keep * local);
  add();
  b.setPlacement(keep);
}

glm::mat4 turned(float yawDegrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), vec3(0, 1, 0)); }

// A window or door set into the wall whose outside face is at `face` along
// `out` (a unit axis X or Z): a dark pane in a frame, a sill under windows.
void opening(MeshBuilder& b, vec3 face, vec3 out, float width, float height, Rgb frame, Rgb pane, bool sill) {
  const vec3 along = std::abs(out.x) > 0.5f ? vec3(0, 0, 1) : vec3(1, 0, 0);
  const vec3 centre = face + out * 0.02f;
  // A slab's back lies against the wall (or the frame) behind it.
  const unsigned back = out.x > 0.5f    ? MeshBuilder::kNoMinusX
                        : out.x < -0.5f ? MeshBuilder::kNoPlusX
                        : out.z > 0.5f  ? MeshBuilder::kNoMinusZ
                                        : MeshBuilder::kNoPlusZ;
  auto slab = [&](vec3 c, float w, float h, float depth) {
    b.box(c, along * w + vec3(0, h, 0) + glm::abs(out) * depth, back);
  };
  // Near, a pane in its frame, with a sill or a door's panels, as slabs;
  // further, their edges are a pixel or less, and each is its front face.
  auto front = [&](vec3 c, float w, float h, float depth) {
    const vec3 at = c + out * (depth / 2), up{0, h / 2, 0}, side = along * (w / 2);
    b.facing({at - side - up, at + side - up, at + side + up, at - side + up}, out);
  };
  for (const eng::Detail detail : {eng::Detail::Near, eng::Detail::MiddleAndFar}) {
    atDetail(b, detail, [&] {
      const bool near = detail == eng::Detail::Near;
      auto part = [&](vec3 c, float w, float h, float depth) { near ? slab(c, w, h, depth) : front(c, w, h, depth); };
      b.setColour(frame);
      part(centre, width + 0.16f, height + 0.16f, 0.05f);
      b.setColour(pane);
      part(centre + out * 0.02f, width, height, 0.05f);
      if (sill) {
        b.setColour(shade(frame, -0.15f));
        const vec3 at = centre - vec3(0, height / 2 + 0.08f, 0) + out * 0.05f;
        part(at, width + 0.3f, 0.06f, 0.14f);
        if (!near) {
          // The sill's top, seen from the eye's height.
          const vec3 top = at + vec3(0, 0.03f, 0), side = along * ((width + 0.3f) / 2), depth = out * 0.07f;
          b.facing({top - side - depth, top + side - depth, top + side + depth, top - side + depth}, {0, 1, 0});
        }
      } else {
        // A door's panels.
        b.setColour(shade(pane, 0.12f));
        part(centre + out * 0.04f + vec3(0, height * 0.22f, 0), width * 0.7f, height * 0.3f, 0.04f);
        part(centre + out * 0.04f - vec3(0, height * 0.2f, 0), width * 0.7f, height * 0.3f, 0.04f);
      }
    });
  }
}

// Doors and windows round a box of walls `w` x `d`, `h` tall; the door on
// the front (+Z) face.
void openings(MeshBuilder& b, float w, float d, float h, Rgb frame, Rgb door, float windowHeight, Dice& dice) {
  const float doorH = std::min(2.1f, h * 0.8f);
  opening(b, {w * dice.range(-0.2f, 0.2f), doorH / 2 + 0.08f, d / 2}, {0, 0, 1}, 1.0f, doorH, frame, door, false);
  const float sillY = std::min(h * 0.45f, 1.3f) + windowHeight / 2;
  for (const vec3& out : {vec3(0, 0, 1), vec3(0, 0, -1), vec3(1, 0, 0), vec3(-1, 0, 0)}) {
    const float span = std::abs(out.z) > 0.5f ? w : d;
    const float half = std::abs(out.z) > 0.5f ? d / 2 : w / 2;
    const int count = std::clamp(static_cast<int>(span / 3.2f), 1, 4);
    for (int i = 0; i < count; ++i) {
      float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
      if (out.z > 0.5f && std::abs(t) < 0.2f) t += t < 0 ? -0.25f : 0.25f;  // clear of the door
      const vec3 along = std::abs(out.x) > 0.5f ? vec3(0, 0, 1) : vec3(1, 0, 0);
      opening(b, out * half + along * (t * span * 0.9f) + vec3(0, sillY, 0), out, 0.9f, windowHeight, frame, kGlass,
              true);
    }
  }
}

// A pitched roof over `length` (along X) by `span` (along Z), from the eaves
// at `eaves` to the ridge at `ridge`, `thick` thick; with the gable ends.
// Returns its two slabs as solids (in this frame).
Solids pitchedRoof(MeshBuilder& b, float length, float span, float eaves, float ridge, float thick, Rgb roof,
                   Rgb gable) {
  Solids out;
  const float rise = ridge - eaves;
  const float slope = std::atan2(rise, span / 2);
  for (float side : {-1.0f, 1.0f}) {
    // The slab from the eave at z = side * span / 2 up to the ridge.
    const vec3 low{0, eaves, side * span / 2}, high{0, ridge, 0};
    const vec3 down{0, -thick, 0};
    const float hx = length / 2;
    const vec3 p[8] = {low + vec3(-hx, 0, 0),        low + vec3(hx, 0, 0),        high + vec3(hx, 0, 0),
                       high + vec3(-hx, 0, 0),       low + vec3(-hx, 0, 0) + down, low + vec3(hx, 0, 0) + down,
                       high + vec3(hx, 0, 0) + down, high + vec3(-hx, 0, 0) + down};
    const vec3 inside = (low + high) * 0.5f + down * 0.5f;
    b.setColour(side < 0 ? roof : shade(roof, -0.06f));
    b.polygon({p[0], p[1], p[2], p[3]}, inside);
    b.setColour(shade(roof, -0.3f));
    b.polygon({p[4], p[5], p[6], p[7]}, inside);
    b.polygon({p[0], p[1], p[5], p[4]}, inside);
    b.polygon({p[0], p[3], p[7], p[4]}, inside);
    b.polygon({p[1], p[2], p[6], p[5]}, inside);
    const float slopeLength = std::hypot(rise, span / 2);
    Solid s;
    s.centre = inside;
    s.size = {length, thick, slopeLength};
    s.euler = {glm::degrees(side < 0 ? -slope : slope), 0.0f, 0.0f};
    out.push_back(s);
  }
  // The gables, just inside the roof's ends.
  b.setColour(gable);
  for (float x : {-length / 2 + 0.3f, length / 2 - 0.3f}) {
    const std::vector<vec3> tri{{x, eaves, -span / 2 + 0.35f}, {x, eaves, span / 2 - 0.35f}, {x, ridge - thick * 1.5f, 0}};
    b.facing(tri, {x < 0 ? -1.0f : 1.0f, 0, 0});
    b.facing(tri, {x < 0 ? 1.0f : -1.0f, 0, 0});
  }
  return out;
}

Solid turnedSolid(Solid s, float yawDegrees) {
  s.centre = vec3(turned(yawDegrees) * glm::vec4(s.centre, 1.0f));
  s.euler.y += yawDegrees;
  return s;
}

void logs(MeshBuilder& b, float length, float height, float radius, Rgb a, Rgb c, Dice& dice) {
  const int rows = std::max(1, static_cast<int>(height / (radius * 1.8f)));
  const float step = height / static_cast<float>(rows);
  atDetail(b, eng::Detail::NearAndMiddle, [&] {
    for (int r = 0; r < rows; ++r) {
      b.setColour(glm::mix(a, c, dice.unit()));
      const float y = step * (static_cast<float>(r) + 0.5f);
      b.prism({-length / 2, y, 0}, {length / 2, y, 0}, step * 0.5f, step * 0.5f, 6);
    }
  });
  // Far, the logs are lines a pixel or two apart: one block of their size.
  atDetail(b, eng::Detail::Far, [&] {
    b.setColour(glm::mix(a, c, 0.5f));
    b.box({0, height / 2, 0}, {length, height, step * 0.87f});
  });
}

void sandbags(MeshBuilder& b, float length, float height, float depth, Rgb a, Rgb c, Dice& dice) {
  const float bagH = 0.2f;
  const int rows = std::max(1, static_cast<int>(height / bagH));
  const float h = height / static_cast<float>(rows);
  for (int r = 0; r < rows; ++r) {
    const float bag = 0.55f;
    const int count = std::max(1, static_cast<int>(length / bag));
    const float each = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      b.setColour(glm::mix(a, c, dice.unit()));
      const float x = -length / 2 + each * (static_cast<float>(i) + (r % 2 ? 0.5f : 0.5f));
      const float shift = r % 2 ? each * 0.25f : -each * 0.25f;
      const float left = std::max(-length / 2, x - each / 2 + shift + 0.02f);
      const float right = std::min(length / 2, x + each / 2 + shift - 0.02f);
      if (right - left < 0.1f) continue;
      // A bag's underside lies on the bag or the ground below it.
      atDetail(b, eng::Detail::NearAndMiddle, [&] {
        b.block({(left + right) / 2, h * static_cast<float>(r), 0}, {right - left, depth},
                {right - left - 0.06f, depth - 0.08f}, h * 0.96f, {0, 0}, MeshBuilder::kNoBottom);
      });
    }
  }
  // Far, the joints between bags are far below a pixel: a row of them is
  // one block of its size (its lit top still marks the row).
  atDetail(b, eng::Detail::Far, [&] {
    b.setColour(glm::mix(a, c, 0.5f));
    for (int r = 0; r < rows; ++r)
      b.block({0, h * static_cast<float>(r), 0}, {length - 0.04f, depth}, {length - 0.1f, depth - 0.08f}, h * 0.96f,
              {0, 0}, MeshBuilder::kNoBottom);
  });
}

}  // namespace

float Dice::unit() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

Solids addBuilding(MeshBuilder& b, const content::BlockStyle& style, vec3 size, bool snowy, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  const Rgb walls = rgbOf(style.main), roof = snowy && style.kind != "bunker" ? kSnow : rgbOf(style.second);
  const Rgb trim = rgbOf(style.trim);
  // The roof runs along the longer side; the walls stand a little inside the
  // footprint, so that the eaves reach its edge.
  const bool alongX = size.x >= size.z;
  const float length = alongX ? size.x : size.z, span = alongX ? size.z : size.x;
  const float inset = 0.3f;
  Solids solids;
  const std::string& kind = style.kind;
  const bool flat = kind == "bunker";
  const float eaves = flat ? size.y : kind == "barracks" || kind == "hangar" ? size.y * 0.75f : size.y * 0.62f;
  const float w = size.x - 2 * inset, d = size.z - 2 * inset;

  // Walls.
  if (kind == "cabin") {
    within(b, glm::mat4(1.0f), [&] {
      for (int side = 0; side < 4; ++side) {
        const bool x = side < 2;
        const float len = x ? w : d, off = (x ? d : w) / 2 - 0.14f;
        const float sign = side % 2 ? 1.0f : -1.0f;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), x ? vec3(0, 0, sign * off) : vec3(sign * off, 0, 0));
        if (!x) m = m * turned(90.0f);
        within(b, m, [&] { logs(b, len, eaves, 0.16f, walls, shade(walls, -0.15f), dice); });
      }
      b.setColour(shade(walls, -0.1f));
      b.box({0, eaves / 2, 0}, {w - 0.2f, eaves, d - 0.2f}, MeshBuilder::kNoTop);
    });
  } else if (kind == "bunker") {
    b.setColour(walls);
    b.block({0, 0, 0}, {w + 0.2f, d + 0.2f}, {w - 0.1f, d - 0.1f}, eaves * 0.92f);
    b.setColour(shade(walls, -0.08f));
    b.box({0, eaves * 0.96f, 0}, {w + 0.2f, eaves * 0.08f, d + 0.2f});
  } else {
    // The walls' and posts' tops are under the roof.
    b.setColour(walls);
    b.box({0, eaves / 2, 0}, {w, eaves, d}, MeshBuilder::kNoTop);
    // A plinth and corner posts in the trim colour.
    b.setColour(shade(walls, -0.25f));
    b.box({0, 0.2f, 0}, {w + 0.06f, 0.4f, d + 0.06f});
    b.setColour(trim);
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        b.box({sx * w / 2, eaves / 2, sz * d / 2}, {0.22f, eaves, 0.22f}, MeshBuilder::kNoTop);
    if (kind == "barracks" || kind == "hangar") {
      b.setColour(shade(walls, -0.12f));
      b.box({0, eaves * 0.55f, 0}, {w + 0.04f, 0.12f, d + 0.04f});
    }
  }
  solids.push_back({{0, eaves / 2, 0}, {w + (flat ? 0.2f : 0.0f), eaves, d + (flat ? 0.2f : 0.0f)}, {0, 0, 0}});

  // Doors and windows; a hangar has a wide door of its own.
  if (kind == "hangar") {
    const float doorW = std::min(w * 0.6f, 6.0f), doorH = std::min(eaves * 0.85f, 4.0f);
    b.setColour(trim);
    b.box({0, doorH / 2 + 0.1f, d / 2 + 0.03f}, {doorW + 0.3f, doorH + 0.2f, 0.06f});
    for (int i = 0; i < 6; ++i) {
      b.setColour(i % 2 ? shade(walls, -0.3f) : shade(walls, -0.2f));
      b.box({-doorW / 2 + doorW * (static_cast<float>(i) + 0.5f) / 6, doorH / 2, d / 2 + 0.07f},
            {doorW / 6 - 0.04f, doorH, 0.05f});
    }
    opening(b, {w * 0.35f, 1.08f, d / 2}, {0, 0, 1}, 0.9f, 2.0f, trim, shade(walls, -0.35f), false);
  } else if (kind == "bunker") {
    opening(b, {0, 1.13f, d / 2 + 0.1f}, {0, 0, 1}, 1.1f, 2.1f, trim, kDark, false);
    b.setColour(kDark);
    for (const vec3& out : {vec3(0, 0, -1), vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 0, 1)}) {
      const float half = std::abs(out.z) > 0.5f ? d / 2 + 0.12f : w / 2 + 0.12f;
      const vec3 along = std::abs(out.x) > 0.5f ? vec3(0, 0, 1) : vec3(1, 0, 0);
      const float span2 = std::abs(out.z) > 0.5f ? w : d;
      const float y = std::min(eaves * 0.7f, 2.2f);
      b.box(out * half + vec3(0, y, 0) + along * (out.z > 0.5f ? span2 * 0.3f : 0.0f),
            along * std::min(span2 * 0.5f, 3.0f) + vec3(0, 0.25f, 0) + glm::abs(out) * 0.06f);
    }
  } else {
    openings(b, w, d, eaves, trim, shade(walls, kind == "cabin" ? -0.45f : -0.5f), std::min(1.2f, eaves * 0.3f),
             dice);
  }

  // Roof.
  if (flat) {
    // A parapet round a flat roof, with a few sandbags on it.
    b.setColour(shade(walls, 0.06f));
    for (float s : {-1.0f, 1.0f}) {
      b.box({0, size.y + 0.2f - 0.01f, s * (d / 2 - 0.05f)}, {w + 0.2f, 0.4f, 0.2f});
      b.box({s * (w / 2 - 0.05f), size.y + 0.2f - 0.01f, 0}, {0.2f, 0.4f, d + 0.2f});
    }
    solids.back().size.y = size.y;
    solids.back().centre.y = size.y / 2;
    b.setColour(trim);
    b.box({w * 0.2f, size.y + 0.15f, 0}, {1.2f, 0.3f, 0.5f});
  } else {
    const float ridge = size.y;
    within(b, alongX ? glm::mat4(1.0f) : turned(90.0f), [&] {
      Solids roofSolids =
          kind == "hangar"
              ? Solids{}
              : pitchedRoof(b, length, span, eaves, ridge, 0.18f, roof, kind == "cabin" ? shade(walls, -0.1f) : walls);
      if (kind == "hangar") {
        // A low rounded roof of six strips.
        const float rise = ridge - eaves;
        std::vector<vec3> arc;
        for (int i = 0; i <= 6; ++i) {
          const float a = kPi * static_cast<float>(i) / 6.0f;
          arc.emplace_back(0, eaves + rise * std::sin(a), -span / 2 * std::cos(a));
        }
        for (int i = 0; i < 6; ++i) {
          b.setColour(i % 2 ? roof : shade(roof, -0.05f));
          const vec3 p = arc[static_cast<std::size_t>(i)], q = arc[static_cast<std::size_t>(i) + 1];
          b.polygon({p + vec3(-length / 2, 0, 0), p + vec3(length / 2, 0, 0), q + vec3(length / 2, 0, 0),
                     q + vec3(-length / 2, 0, 0)},
                    {0, eaves, 0});
        }
        b.setColour(walls);
        for (float x : {-length / 2 + 0.3f, length / 2 - 0.3f}) {
          std::vector<vec3> end;
          for (const vec3& p : arc) end.push_back(p + vec3(x, 0, 0));
          b.facing(end, {x < 0 ? -1.0f : 1.0f, 0, 0});
        }
        roofSolids.push_back({{0, eaves + rise * 0.35f, 0}, {length - 0.6f, rise * 0.7f, span - 0.6f}, {0, 0, 0}});
      }
      for (Solid& s : roofSolids) solids.push_back(alongX ? s : turnedSolid(s, 90.0f));
    });
    if (kind == "cabin" || kind == "house") {
      // A chimney through the roof.
      const float cx = (alongX ? 1.0f : 0.3f) * w * 0.25f, cz = (alongX ? 0.3f : 1.0f) * d * 0.25f;
      const float roofHere = eaves + (ridge - eaves) * 0.45f;
      b.setColour(kind == "cabin" ? rgbOf(content::Rgb{0.45f, 0.44f, 0.42f}) : shade(trim, -0.35f));
      b.box({cx, (roofHere + ridge + 0.5f) / 2, cz}, {0.5f, ridge + 0.5f - roofHere, 0.5f});
      solids.push_back({{cx, (roofHere + ridge + 0.5f) / 2, cz}, {0.5f, ridge + 0.5f - roofHere, 0.5f}, {0, 0, 0}});
    }
  }
  return solids;
}

Solids addWall(MeshBuilder& b, const content::BlockStyle& style, vec3 size, std::uint32_t seed, bool coarse) {
  const OnGround grounded(b);
  Dice dice(seed);
  const bool alongX = size.x >= size.z;
  const float length = alongX ? size.x : size.z, thick = alongX ? size.z : size.x;
  const Rgb a = rgbOf(style.main), c = rgbOf(style.second), trim = rgbOf(style.trim);
  // A long wall seen from afar (the arena's bounds) gets larger pieces.
  const float grain = coarse ? 2.5f : 1.0f;
  within(b, alongX ? glm::mat4(1.0f) : turned(90.0f), [&] {
    const std::string& kind = style.kind;
    if (kind == "logs") {
      // A palisade: upright stakes, pointed.
      const int count = std::max(2, static_cast<int>(length / (0.34f * grain)));
      const float each = length / static_cast<float>(count);
      const float r = std::min(each, thick) * 0.5f;
      for (int i = 0; i < count; ++i) {
        b.setColour(glm::mix(a, c, dice.unit()));
        const float x = -length / 2 + each * (static_cast<float>(i) + 0.5f);
        const float top = size.y * dice.range(0.9f, 0.97f);
        atDetail(b, eng::Detail::NearAndMiddle, [&] { b.prism({x, 0, 0}, {x, top, 0}, r, r, coarse ? 4 : 5, false); });
        b.prism({x, top, 0}, {x, size.y, 0}, r, 0.0f, coarse ? 4 : 5, false);
      }
      atDetail(b, eng::Detail::Far, [&] {
        b.setColour(glm::mix(a, c, 0.5f));
        b.box({0, size.y * 0.45f, 0}, {length, size.y * 0.9f, 2 * r * 0.9f});
      });
      b.setColour(trim);
      for (float y : {size.y * 0.25f, size.y * 0.7f}) b.box({0, y, 0}, {length, 0.12f, thick * 1.0f});
    } else if (kind == "stone") {
      // A wall of mortar with its stones standing out of it.
      b.setColour(shade(c, -0.1f));
      b.box({0, (size.y - 0.12f) / 2, 0}, {length, size.y - 0.12f, thick * 0.9f});
      const int rows = std::max(1, static_cast<int>((size.y - 0.12f) / (0.42f * grain)));
      const float h = (size.y - 0.12f) / static_cast<float>(rows);
      for (int r = 0; r < rows; ++r) {
        for (float x = -length / 2 + (r % 2 ? 0.3f : 0.0f) * grain; x < length / 2 - 0.2f;) {
          const float piece = std::min(dice.range(0.6f, 1.1f) * grain, length / 2 - x);
          b.setColour(glm::mix(a, c, dice.unit()));
          const vec3 centre{x + piece / 2, h * (static_cast<float>(r) + 0.5f), 0};
          const vec3 half = vec3(piece - 0.06f, h - 0.06f, thick) * 0.5f;
          atDetail(b, eng::Detail::Near, [&] { b.box(centre, half * 2.0f); });
          // Further, the stones' ends and edges in the mortar's joints are
          // a pixel or less: their two faces along the wall are what shows.
          atDetail(b, eng::Detail::MiddleAndFar, [&] {
            for (float side : {-1.0f, 1.0f}) {
              const float z = side * half.z;
              b.facing({centre + vec3(-half.x, -half.y, z), centre + vec3(half.x, -half.y, z),
                        centre + vec3(half.x, half.y, z), centre + vec3(-half.x, half.y, z)},
                       {0, 0, side});
            }
          });
          x += piece;
        }
      }
      b.setColour(trim);
      b.box({0, size.y - 0.06f, 0}, {length, 0.12f, thick});
    } else if (kind == "brick") {
      // Brick between pillars, its courses marked by lines of mortar.
      b.setColour(a);
      b.box({0, (size.y - 0.14f) / 2, 0}, {length, size.y - 0.14f, thick * 0.9f});
      b.setColour(shade(c, -0.1f));
      for (float y = 0.3f; y < size.y - 0.2f; y += 0.3f * grain) b.box({0, y, 0}, {length, 0.03f, thick * 0.92f});
      b.setColour(trim);
      b.box({0, size.y - 0.07f, 0}, {length, 0.14f, thick});
      for (float x = -length / 2 + 0.25f; x <= length / 2 - 0.2f; x += 3.0f * grain)
        b.box({x, (size.y - 0.14f) / 2, 0}, {0.5f, size.y - 0.14f, thick});
    } else if (kind == "sandbags") {
      sandbags(b, length, size.y, thick, a, c, dice);
    } else {
      // Concrete panels between posts, with a cap.
      const int panels = std::max(1, static_cast<int>(length / (2.5f * grain)));
      const float each = length / static_cast<float>(panels);
      for (int i = 0; i < panels; ++i) {
        b.setColour(glm::mix(a, c, dice.unit() * 0.6f));
        b.box({-length / 2 + each * (static_cast<float>(i) + 0.5f), (size.y - 0.1f) / 2, 0},
              {each - 0.06f, size.y - 0.1f, thick * 0.86f});
      }
      b.setColour(trim);
      for (int i = 0; i <= panels; ++i) {
        const float x = std::clamp(-length / 2 + each * static_cast<float>(i), -length / 2 + 0.1f, length / 2 - 0.1f);
        b.box({x, size.y / 2, 0}, {0.2f, size.y, thick});
      }
      b.box({0, size.y - 0.05f, 0}, {length, 0.1f, thick});
    }
  });
  return {Solid{{0, size.y / 2, 0}, size, {0, 0, 0}}};
}

Solids addTower(MeshBuilder& b, const content::BlockStyle& style, vec3 size, bool snowy) {
  const OnGround grounded(b);
  const Rgb a = rgbOf(style.main), c = rgbOf(style.second), trim = rgbOf(style.trim);
  const float cabinFrom = size.y * 0.62f, roofFrom = size.y * 0.88f;
  const float base = std::min(size.x, size.z);
  Dice dice(7);
  if (style.kind == "wood") {
    // A log tower, a lookout of planks with open windows, a roof.
    for (int side = 0; side < 4; ++side) {
      const float off = base * 0.42f;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), side < 2 ? vec3(0, 0, side ? off : -off) : vec3(side == 3 ? off : -off, 0, 0));
      if (side >= 2) m = m * turned(90.0f);
      within(b, m, [&] { logs(b, base * 0.84f, cabinFrom, 0.14f, a, shade(a, -0.15f), dice); });
    }
  } else {
    b.setColour(a);
    b.block({0, 0, 0}, {base * 0.9f, base * 0.9f}, {base * 0.75f, base * 0.75f}, cabinFrom);
  }
  // The lookout: corner posts, a rail, dark openings, a floor overhanging a little.
  b.setColour(c);
  b.box({0, cabinFrom + 0.1f, 0}, {base, 0.2f, base});
  b.setColour(trim);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.box({sx * base * 0.43f, (cabinFrom + roofFrom) / 2, sz * base * 0.43f}, {0.16f, roofFrom - cabinFrom, 0.16f});
  b.setColour(c);
  b.box({0, cabinFrom + 0.55f, 0}, {base * 0.92f, 0.9f, base * 0.92f});
  b.setColour(kDark);
  b.box({0, (cabinFrom + 1.0f + roofFrom) / 2, 0}, {base * 0.8f, roofFrom - cabinFrom - 1.0f, base * 0.8f});
  // A pyramid roof.
  b.setColour(snowy ? kSnow : shade(trim, 0.1f));
  b.block({0, roofFrom, 0}, {base, base}, {0.05f, 0.05f}, size.y - roofFrom);
  return {Solid{{0, size.y / 2, 0}, {base * 0.92f, size.y, base * 0.92f}, {0, 0, 0}}};
}

Solids addCover(MeshBuilder& b, const content::BlockStyle& style, vec3 size, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  const Rgb a = rgbOf(style.main), c = rgbOf(style.second), trim = rgbOf(style.trim);
  const std::string& kind = style.kind;
  if (kind == "crates") {
    auto crate = [&](vec3 at, vec3 s, float yaw) {
      within(b, glm::translate(glm::mat4(1.0f), at) * turned(yaw), [&] {
        b.setColour(glm::mix(a, c, dice.unit()));
        b.box({0, s.y / 2, 0}, s - vec3(0.04f));
        b.setColour(trim);
        // The corner posts' inner sides are inside the crate, their ends
        // inside the bands.
        for (float sx : {-1.0f, 1.0f})
          for (float sz : {-1.0f, 1.0f})
            b.box({sx * (s.x / 2 - 0.04f), s.y / 2, sz * (s.z / 2 - 0.04f)}, {0.08f, s.y, 0.08f},
                  MeshBuilder::kNoTop | MeshBuilder::kNoBottom | (sx > 0 ? MeshBuilder::kNoMinusX : MeshBuilder::kNoPlusX) |
                      (sz > 0 ? MeshBuilder::kNoMinusZ : MeshBuilder::kNoPlusZ));
        // Beyond near, the bands' rims of a centimetre or two standing out
        // above and below are left out.
        for (const eng::Detail detail : {eng::Detail::Near, eng::Detail::MiddleAndFar}) {
          atDetail(b, detail, [&] {
            const unsigned rims = detail == eng::Detail::Near ? 0u : MeshBuilder::kNoTop | MeshBuilder::kNoBottom;
            b.box({0, s.y - 0.04f, 0}, {s.x, 0.08f, s.z}, rims & MeshBuilder::kNoBottom);
            b.box({0, 0.04f, 0}, {s.x, 0.08f, s.z}, rims);
            b.box({0, s.y / 2, 0}, {s.x + 0.01f, 0.08f, s.z + 0.01f}, rims);
          });
        }
      });
    };
    const vec3 low{size.x, size.y * 0.6f, size.z};
    crate({0, 0, 0}, low, 0.0f);
    const float top = std::min(size.x, size.z) * 0.62f;
    crate({dice.range(-0.1f, 0.1f), low.y, dice.range(-0.1f, 0.1f)}, {top, size.y - low.y, top}, dice.range(-25, 25));
  } else if (kind == "sandbags") {
    // A horseshoe of bags.
    within(b, glm::translate(glm::mat4(1.0f), {0, 0, size.z / 2 - 0.22f}),
           [&] { sandbags(b, size.x, size.y, 0.44f, a, c, dice); });
    for (float side : {-1.0f, 1.0f})
      within(b, glm::translate(glm::mat4(1.0f), {side * (size.x / 2 - 0.22f), 0, -0.22f}) * turned(90.0f),
             [&] { sandbags(b, size.z - 0.44f, size.y * 0.8f, 0.44f, a, c, dice); });
  } else if (kind == "barrels") {
    const float r = std::min(size.x, size.z) / 4 - 0.02f;
    const float h = std::min(size.y, 1.0f);
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const vec3 at{sx * size.x / 4, 0, sz * size.z / 4};
        b.setColour(dice.unit() < 0.3f ? c : a);
        b.prism(at, at + vec3(0, h, 0), r, r, 8);
        b.setColour(trim);
        atDetail(b, eng::Detail::Near, [&] {
          for (float y : {h * 0.3f, h * 0.7f})
            b.prism(at + vec3(0, y - 0.03f, 0), at + vec3(0, y + 0.03f, 0), r + 0.015f, r + 0.015f, 8);
        });
      }
    if (size.y > h + 0.2f) {
      b.setColour(a);
      b.prism({-size.x / 2 + 0.05f, h + r, 0}, {size.x / 2 - 0.05f, h + r, 0}, std::min(r, (size.y - h) / 2), std::min(r, (size.y - h) / 2), 8);
    }
  } else if (kind == "barrier") {
    // Two concrete barriers side by side, striped.
    for (float side : {-1.0f, 1.0f}) {
      const vec3 at{0, 0, side * size.z / 4};
      b.setColour(a);
      b.block(at, {size.x, size.z / 2 - 0.04f}, {size.x - 0.02f, size.z * 0.16f}, size.y);
      b.setColour(c);
      for (float x = -size.x / 2 + 0.2f; x < size.x / 2 - 0.1f; x += 0.5f)
        b.box(at + vec3(x, size.y * 0.85f, 0), {0.22f, 0.12f, size.z * 0.2f});
    }
  } else {
    // A pile of logs along X.
    const float r = size.y / 5.2f;
    int row = 0;
    for (int n = 3; n > 0; --n, ++row) {
      for (int i = 0; i < n; ++i) {
        const float z = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * 2.05f * r;
        const float y = r + static_cast<float>(row) * 1.75f * r;
        b.setColour(glm::mix(a, shade(a, -0.2f), dice.unit()));
        b.prism({-size.x / 2 + 0.08f, y, z}, {size.x / 2 - 0.08f, y, z}, r, r, 7, false);
        b.setColour(c);
        b.prism({-size.x / 2 + 0.05f, y, z}, {-size.x / 2 + 0.08f, y, z}, r * 0.97f, r * 0.97f, 7);
        b.prism({size.x / 2 - 0.08f, y, z}, {size.x / 2 - 0.05f, y, z}, r * 0.97f, r * 0.97f, 7);
      }
    }
  }
  return {Solid{{0, size.y / 2, 0}, size, {0, 0, 0}}};
}

Solids addTree(MeshBuilder& b, const std::string& kind, float height, Rgb foliage, bool snowy, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  const Rgb trunk{0.33f, 0.24f, 0.16f};
  const Rgb leaves = shade(foliage, dice.range(-0.15f, 0.1f));
  // A trunk's top is inside the crown; far, it is a few pixels wide.
  auto trunkOf = [&](float r0, float r1, float top) {
    b.setColour(trunk);
    atDetail(b, eng::Detail::NearAndMiddle, [&] { b.prism({0, 0, 0}, {0, top, 0}, r0, r1, 5, false); });
    atDetail(b, eng::Detail::Far, [&] { b.prism({0, 0, 0}, {0, top, 0}, r0, r1, 3, false); });
  };
  if (kind == "pine") {
    trunkOf(height * 0.035f, height * 0.03f, height * 0.3f);
    const int tiers = 3;
    for (int t = 0; t < tiers; ++t) {
      const float from = height * (0.18f + 0.24f * static_cast<float>(t));
      const float r = height * (0.32f - 0.075f * static_cast<float>(t));
      b.setColour(snowy && t == tiers - 1 ? kSnow : shade(leaves, 0.05f * static_cast<float>(t)));
      const vec3 foot{0, from, 0}, tip{0, from + height * (0.42f - 0.06f * static_cast<float>(t)), 0};
      b.prism(foot, tip, r, 0.0f, 7, false);
      // A tier's underside: far, the eye sees it edge on.
      atDetail(b, eng::Detail::NearAndMiddle, [&] { b.cap(foot, tip, r, 7); });
      if (snowy && t < tiers - 1) {
        b.setColour(kSnow);
        b.prism({0, from + height * 0.26f, 0}, {0, from + height * 0.34f, 0}, r * 0.36f, r * 0.12f, 7, false);
      }
    }
    return {Solid{{0, height * 0.25f, 0}, {height * 0.08f, height * 0.5f, height * 0.08f}, {0, 0, 0}}};
  }
  trunkOf(height * 0.05f, height * 0.035f, height * 0.5f);
  const int blobs = 2 + static_cast<int>(dice.unit() * 2.0f);
  for (int i = 0; i < blobs; ++i) {
    const float r = height * dice.range(0.22f, 0.3f);
    const vec3 at{dice.range(-0.15f, 0.15f) * height, height * dice.range(0.5f, 0.68f), dice.range(-0.15f, 0.15f) * height};
    const Rgb crown = snowy ? glm::mix(leaves, kSnow, 0.5f) : shade(leaves, dice.range(-0.08f, 0.08f));
    // Far, a crown of a few pixels across has fewer sides.
    const Detail keep = b.detail();
    for (const auto& [detail, sides] : {std::pair{Detail::NearAndMiddle, 7}, {Detail::Far, 5}}) {
      b.setDetail(detail);
      b.setColour(crown);
      b.dome(at, r, r * 0.9f, sides, 2);
      b.setColour(shade(leaves, -0.2f));
      b.dome(at, r, -r * 0.55f, sides, 1);
    }
    b.setDetail(keep);
  }
  return {Solid{{0, height * 0.25f, 0}, {height * 0.1f, height * 0.5f, height * 0.1f}, {0, 0, 0}}};
}

Solids addRock(MeshBuilder& b, float size, Rgb colour, bool snowy, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  b.setColour(shade(colour, dice.range(-0.12f, 0.08f)));
  const float h = size * dice.range(0.45f, 0.75f);
  b.block({0, 0, 0}, {size, size * dice.range(0.7f, 1.0f)}, {size * dice.range(0.45f, 0.7f), size * dice.range(0.3f, 0.6f)},
          h, {dice.range(-0.15f, 0.15f) * size, dice.range(-0.15f, 0.15f) * size});
  b.setColour(snowy ? kSnow : shade(colour, 0.08f));
  b.block({dice.range(-0.1f, 0.1f) * size, h - 0.06f * size, 0}, {size * 0.45f, size * 0.35f}, {size * 0.2f, size * 0.15f},
          size * 0.18f);
  return {Solid{{0, h / 2, 0}, {size * 0.85f, h, size * 0.75f}, {0, 0, 0}}};
}

glm::vec3 campFire(glm::vec2 size) { return {0.0f, 0.0f, -size.y * 0.05f}; }

Solids addCamp(MeshBuilder& b, glm::vec2 size, bool snowy, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  Solids solids;
  const Rgb canvas = snowy ? Rgb{0.8f, 0.8f, 0.76f} : Rgb{0.42f, 0.44f, 0.3f};
  // Three ridge tents facing the fire.
  const vec3 fire = campFire(size);
  for (int i = 0; i < 3; ++i) {
    const float a = kPi * (0.2f + 0.3f * static_cast<float>(i)) + dice.range(-0.1f, 0.1f);
    const float r = std::min(size.x, size.y) * 0.38f;
    const vec3 at = fire + vec3(std::cos(a) * r, 0, std::sin(a) * r);
    const float yaw = 90.0f - glm::degrees(a);
    within(b, glm::translate(glm::mat4(1.0f), at) * turned(yaw), [&] {
      b.setColour(shade(canvas, dice.range(-0.08f, 0.05f)));
      b.wedge({0, 0, 0}, {1.8f, 1.3f, 2.6f});
      b.setColour(shade(canvas, -0.35f));
      b.facing({{-0.4f, 0.0f, -1.31f}, {0.4f, 0.0f, -1.31f}, {0.0f, 1.0f, -1.31f}}, {0, 0, -1});
    });
    // The wedge's ridge runs along its X; a tent stands across its axis.
    solids.push_back({at + vec3(0, 0.55f, 0), {2.4f, 1.1f, 1.6f}, {0, yaw, 0}});
  }
  within(b, glm::translate(glm::mat4(1.0f), fire), [&] { addCampfire(b); });
  return solids;
}

void addShore(MeshBuilder& b, glm::vec2 size, Rgb bank, Rgb reeds) {
  const OnGround grounded(b);
  Dice dice(static_cast<std::uint32_t>(size.x * 10 + size.y));
  b.setColour(bank);
  b.box({0, 0.01f, 0}, {size.x + 2.4f, 0.02f, size.y + 2.4f});
  for (int i = 0; i < 28; ++i) {
    // Round the edge, a clump of three stems.
    const float a = dice.range(0.0f, 2 * kPi);
    const vec3 at{std::cos(a) * (size.x / 2 + 0.6f), 0, std::sin(a) * (size.y / 2 + 0.6f)};
    const vec3 edge = glm::clamp(at, vec3(-size.x / 2 - 1.1f, 0, -size.y / 2 - 1.1f), vec3(size.x / 2 + 1.1f, 0, size.y / 2 + 1.1f));
    b.setColour(shade(reeds, dice.range(-0.1f, 0.15f)));
    for (int k = 0; k < 3; ++k) {
      const vec3 foot = edge + vec3(dice.range(-0.25f, 0.25f), 0, dice.range(-0.25f, 0.25f));
      const vec3 top = foot + vec3(dice.range(-0.15f, 0.15f), dice.range(0.7f, 1.3f), dice.range(-0.15f, 0.15f));
      b.prism(foot, top, 0.025f, 0.0f, 3, false);
    }
  }
}

void addCampfire(MeshBuilder& b) {
  // A ring of stones, crossed logs, flames.
  b.setColour({0.45f, 0.44f, 0.42f});
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8;
    b.box(vec3(std::cos(a) * 0.55f, 0.09f, std::sin(a) * 0.55f), {0.22f, 0.18f, 0.2f});
  }
  b.setColour({0.3f, 0.2f, 0.12f});
  b.prism(vec3(-0.4f, 0.1f, -0.1f), vec3(0.4f, 0.14f, 0.1f), 0.06f, 0.06f, 5);
  b.prism(vec3(-0.1f, 0.1f, -0.4f), vec3(0.1f, 0.14f, 0.4f), 0.06f, 0.06f, 5);
  b.setColour({1.0f, 0.55f, 0.12f});
  b.prism(vec3(0, 0.08f, 0), vec3(0, 0.6f, 0), 0.22f, 0.0f, 5);
  b.setColour({1.0f, 0.85f, 0.3f});
  b.prism(vec3(0.05f, 0.08f, 0.03f), vec3(0.05f, 0.4f, 0.03f), 0.12f, 0.0f, 5);
}

Solids addDepot(MeshBuilder& b, glm::vec2 size, std::uint32_t seed) {
  const OnGround grounded(b);
  Dice dice(seed);
  Solids solids;
  const Rgb tank{0.62f, 0.6f, 0.52f}, band{0.72f, 0.25f, 0.15f};
  const float r = std::min(1.1f, size.y / 5);
  const float length = size.x * 0.8f;
  for (int i = 0; i < 2; ++i) {
    const float z = (static_cast<float>(i) - 0.5f) * (2.4f * r);
    b.setColour({0.35f, 0.35f, 0.34f});
    for (float x : {-length * 0.3f, length * 0.3f}) b.box({x, r * 0.45f, z}, {0.3f, r * 0.9f, r * 1.6f});
    b.setColour(shade(tank, dice.range(-0.06f, 0.04f)));
    b.prism({-length / 2, r * 1.15f, z}, {length / 2, r * 1.15f, z}, r, r, 10);
    b.setColour(band);
    b.prism({-0.15f, r * 1.15f, z}, {0.15f, r * 1.15f, z}, r + 0.02f, r + 0.02f, 10);
    solids.push_back({{0, r * 1.1f, z}, {length, r * 2.2f, r * 1.9f}, {0, 0, 0}});
  }
  // Drums beside the tanks.
  for (int i = 0; i < 4; ++i) {
    const vec3 at{size.x * 0.35f + 0.6f * static_cast<float>(i % 2), 0, size.y * 0.3f + 0.6f * static_cast<float>(i / 2)};
    b.setColour(i % 3 ? Rgb{0.25f, 0.35f, 0.25f} : band);
    b.prism(at, at + vec3(0, 0.9f, 0), 0.28f, 0.28f, 8);
  }
  solids.push_back({{size.x * 0.35f + 0.3f, 0.45f, size.y * 0.3f + 0.3f}, {1.2f, 0.9f, 1.2f}, {0, 0, 0}});
  return solids;
}

Solids addTruck(MeshBuilder& b, Rgb paint, bool wheels, bool covered) {
  const OnGround grounded(b);
  const Rgb tyre{0.1f, 0.1f, 0.1f};
  // Along +Z: the cab in front, the covered bed behind.
  b.setColour(paint);
  b.box({0, 1.15f, 2.0f}, {2.2f, 1.5f, 1.5f});
  b.setColour(shade(paint, -0.1f));
  b.box({0, 0.85f, 3.05f}, {2.0f, 0.9f, 0.7f});
  b.setColour(kGlass);
  b.box({0, 1.5f, 2.76f}, {1.9f, 0.6f, 0.04f});
  for (float x : {-1.11f, 1.11f}) b.box({x, 1.5f, 2.1f}, {0.04f, 0.5f, 0.8f});
  b.setColour(shade(paint, -0.25f));
  b.box({0, 0.72f, -1.0f}, {2.3f, 0.3f, 4.4f});
  if (!covered) {
    // Side boards round the open bed.
    b.setColour(shade(paint, 0.05f));
    for (float x : {-1.12f, 1.12f}) b.box({x, 1.12f, -1.0f}, {0.06f, 0.5f, 4.4f});
    b.box({0, 1.12f, -3.17f}, {2.3f, 0.5f, 0.06f});
  }
  b.setColour(shade(paint, 0.1f));
  std::vector<vec3> arc;
  for (int i = 0; i <= 5; ++i) {
    const float a = kPi * static_cast<float>(i) / 5.0f;
    arc.emplace_back(-1.15f * std::cos(a), 0.9f + 1.1f * std::sin(a), 0.0f);
  }
  for (int i = 0; i < 5 && covered; ++i) {
    const vec3 p = arc[static_cast<std::size_t>(i)], q = arc[static_cast<std::size_t>(i) + 1];
    b.polygon({p + vec3(0, 0, -3.2f), p + vec3(0, 0, 1.2f), q + vec3(0, 0, 1.2f), q + vec3(0, 0, -3.2f)}, {0, 1.2f, -1.0f});
  }
  if (covered) {
    std::vector<vec3> back;
    for (const vec3& p : arc) back.push_back(p + vec3(0, 0, -3.2f));
    b.setColour(shade(paint, -0.3f));
    b.facing(back, {0, 0, -1});
  }
  b.setColour(tyre);
  if (wheels)
    for (float z : {2.3f, -0.8f, -2.3f})
      for (float x : {-1.0f, 1.0f}) b.prism({x - 0.15f, 0.45f, z}, {x + 0.15f, 0.45f, z}, 0.45f, 0.45f, 8);
  return {Solid{{0, 1.0f, 0.1f}, {2.3f, 2.0f, 6.6f}, {0, 0, 0}}};
}

Solids addBridge(MeshBuilder& b, const BridgeShape& shape, Rgb stone) {
  const OnGround grounded(b);
  Solids solids;
  const float w = shape.width, h = shape.height, end = shape.span / 2, run = shape.ramp;
  const float deck = 0.5f, girder = 0.3f, kerb = 0.4f, railX = w / 2 - 0.15f;
  const float slope = std::atan2(h, run), tanSlope = h / run;
  const float slopeLength = std::hypot(run, h);
  // A ramp's body (below) reaches under the deck's end by this much: the
  // abutment each end rests on is deeper.
  const float seat = std::max(1.2f, run * std::sin(slope) * std::sin(slope) + 0.1f);
  const Rgb road{0.3f, 0.3f, 0.31f}, wall = shade(stone, -0.08f), rail = shade(stone, 0.1f);
  constexpr unsigned kEnds = MeshBuilder::kNoMinusZ | MeshBuilder::kNoPlusZ;

  // The deck and the girder under it, between the abutments; their ends lie
  // against the ramps and the abutments.
  b.setColour(stone);
  b.box({0, h - deck / 2, 0}, {w, deck, shape.span}, kEnds);
  b.setColour(shade(stone, -0.2f));
  const float girderLength = shape.span - 2 * seat;
  b.box({0, h - deck - girder / 2, 0}, {w * 0.7f, girder, girderLength}, kEnds | MeshBuilder::kNoTop);
  solids.push_back({{0, h - deck / 2, 0}, {w, deck, shape.span}, {0, 0, 0}});
  solids.push_back({{0, h - deck - girder / 2, 0}, {w * 0.7f, girder, girderLength}, {0, 0, 0}});
  const float roadHalf = w / 2 - kerb;
  b.setColour(road);
  b.facing({{-roadHalf, h + 0.01f, -end}, {roadHalf, h + 0.01f, -end}, {roadHalf, h + 0.01f, end},
            {-roadHalf, h + 0.01f, end}},
           {0, 1, 0});

  // A railing along each side: posts and two rails; far, the posts and the
  // lower rail are a pixel or less and only the top rail is drawn.
  for (float x : {-railX, railX}) {
    atDetail(b, Detail::NearAndMiddle, [&] {
      b.setColour(rail);
      for (float z = -end + 0.2f; z <= end - 0.1f; z += 1.6f)
        b.box({x, h + 0.5f, z}, {0.16f, 1.0f, 0.16f}, MeshBuilder::kNoBottom);
      b.box({x, h + 0.5f, 0}, {0.12f, 0.08f, shape.span});
    });
    b.setColour(rail);
    b.box({x, h + 1.0f, 0}, {0.2f, 0.12f, shape.span});
    solids.push_back({{x, h + 0.55f, 0}, {0.2f, 1.1f, shape.span}, {0, 0, 0}});
  }

  // Each end: an abutment under the deck's end, and the ramp down from it.
  for (const float side : {-1.0f, 1.0f}) {
    const float top = side * end, toe = side * (end + run);
    b.setColour(wall);
    const unsigned ramp = side < 0 ? MeshBuilder::kNoMinusZ : MeshBuilder::kNoPlusZ;
    b.box({0, (h - deck) / 2, side * (end - seat / 2)}, {w, h - deck, seat}, ramp | MeshBuilder::kNoTop);
    solids.push_back({{0, (h - deck) / 2, side * (end - seat / 2)}, {w, h - deck, seat}, {0, 0, 0}});

    // The ramp: its walls, its slope in stone with the road along it. Its
    // end lies against the abutment, its foot on the ground.
    const vec3 inside{0, h / 3, side * (end + run / 3)};
    for (float x : {-w / 2, w / 2}) b.polygon({{x, 0, toe}, {x, 0, top}, {x, h, top}}, inside);
    b.setColour(stone);
    b.polygon({{-w / 2, 0, toe}, {w / 2, 0, toe}, {w / 2, h, top}, {-w / 2, h, top}}, inside);
    const vec3 up{0, std::cos(slope), side * std::sin(slope)};  // the slope's outward normal
    b.setColour(road);
    b.facing({{-roadHalf, 0.01f, toe}, {roadHalf, 0.01f, toe}, {roadHalf, h + 0.01f, top},
              {-roadHalf, h + 0.01f, top}},
             up);
    // Its body: a box whose top is the slope, deep enough to hold the foot
    // of the wall under the deck's end; below the ramp's foot it is in the
    // ground, and its upper end is inside the deck and the abutment.
    const float thick = run * std::sin(slope);
    const vec3 middle = vec3(0, h / 2, side * (end + run / 2)) - up * (thick / 2);
    solids.push_back({middle, {w, thick, slopeLength}, {glm::degrees(side * slope), 0, 0}});

    // The railings run down the ramp to where it is low enough to step off.
    const float railRun = run * (1.0f - std::min(1.0f, 0.6f / h));
    const float midZ = side * (end + railRun / 2), midY = h - tanSlope * railRun / 2;
    const float railLength = railRun / std::cos(slope);
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), side * slope, vec3(1, 0, 0));
    for (float x : {-railX, railX}) {
      b.setColour(rail);
      atDetail(b, Detail::NearAndMiddle, [&] {
        // Posts stand up from the slope, sunk a little into it on their low side.
        for (float d = 1.6f; d <= railRun + 0.05f; d += 1.6f)
          b.box({x, h - tanSlope * d + 0.46f, side * (end + d)}, {0.16f, 1.08f, 0.16f}, MeshBuilder::kNoBottom);
        within(b, glm::translate(glm::mat4(1.0f), {x, midY + 0.5f, midZ}) * tilt,
               [&] { b.box({0, 0, 0}, {0.12f, 0.08f, railLength}); });
      });
      within(b, glm::translate(glm::mat4(1.0f), {x, midY + 1.0f, midZ}) * tilt,
             [&] { b.box({0, 0, 0}, {0.2f, 0.12f, railLength}); });
      solids.push_back({{x, midY + 0.55f, midZ}, {0.2f, 1.1f * std::cos(slope), railLength},
                        {glm::degrees(side * slope), 0, 0}});
    }
  }

  // Pillars on the banks, wider at the foot, up to the girder.
  const float pillar = h - deck - girder;
  for (float z : {-shape.pillarsApart / 2, shape.pillarsApart / 2}) {
    b.setColour(shade(stone, -0.08f));
    b.block({0, 0, z}, {w * 0.38f, 1.4f}, {w * 0.3f, 1.4f}, pillar, {0, 0}, MeshBuilder::kNoTop);
    solids.push_back({{0, pillar / 2, z}, {w * 0.34f, pillar, 1.4f}, {0, 0, 0}});
  }
  return solids;
}

}  // namespace models
