/*
 * Draws icons from code instead of from image files. A name is matched by the words in it to a
 * shape, which is a function giving the colour at a point of the unit square; that function is
 * sampled four times a pixel into an image, and a dark outline is then grown from the image's
 * alpha unless the name asks for a plain picture. Shapes are written in fractions of the square
 * with y running down, so they do not depend on the pixel size. Order matters in two places:
 * within a shape the first test that matches hides the later ones, and in the lookup the first
 * word found wins.
 */
#include "render/SpriteIcons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

namespace {

using glm::vec2;
using glm::vec4;

// A shape answers, for a point in the unit square (origin top left), the
// colour there; alpha 0 outside.
using Shader = std::function<vec4(vec2)>;

constexpr vec4 kNone{0.0f};
constexpr vec4 kGold{0.98f, 0.78f, 0.18f, 1.0f};
constexpr vec4 kGoldDark{0.80f, 0.55f, 0.08f, 1.0f};
constexpr vec4 kWhite{1.0f};

bool inCircle(vec2 p, vec2 c, float r) { return glm::length(p - c) <= r; }

// Even-odd rule: a ray runs from p to the right and each edge it crosses flips the answer.
// Comparing with > on both ends counts a corner shared by two edges once and skips level edges, so
// the division never meets a zero height. An empty list gives false, as the loop does not run.
bool inPolygon(vec2 p, const std::vector<vec2>& poly) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const vec2 a = poly[i];
    const vec2 b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool inBox(vec2 p, vec2 lo, vec2 hi) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }

// Clamping t to 0..1 holds the nearest point between the ends, so a stroke tested with "< width"
// gets round caps. The ends must differ, because the squared length is the divisor.
float distanceToSegment(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Corners alternate between the two radii, half a point apart: 5 points give 10 corners, 36
// degrees from one to the next. Starting a quarter turn back puts the first tip at the top, since
// y runs down.
std::vector<vec2> star(vec2 centre, float outer, float inner, int points) {
  std::vector<vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = std::numbers::pi_v<float> * i / points - std::numbers::pi_v<float> / 2.0f;
    const float r = i % 2 == 0 ? outer : inner;
    out.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
  }
  return out;
}

// Hue to RGB at full saturation, then a quarter of the way to white. A hash ending at 90 degrees
// gives h = 1.5 and x = 0.5, so case 1 picks (0.5, 1, 0), which the mix turns into (0.625, 1,
// 0.25).
vec4 hueColour(std::size_t hash) {
  const float h = static_cast<float>(hash % 360) / 60.0f;
  const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
  vec4 c{0, 0, 0, 1};
  switch (static_cast<int>(h)) {
    case 0: c = {1, x, 0, 1}; break;
    case 1: c = {x, 1, 0, 1}; break;
    case 2: c = {0, 1, x, 1}; break;
    case 3: c = {0, x, 1, 1}; break;
    case 4: c = {x, 0, 1, 1}; break;
    default: c = {1, 0, x, 1}; break;
  }
  return glm::mix(c, vec4(1.0f), 0.25f);
}

// Tested from the outside in: the dark rim lies between 0.40 and 0.45, a thin dark ring between
// 0.20 and 0.26, and gold fills what is left.
Shader coin() {
  return [](vec2 p) {
    const float d = glm::length(p - vec2(0.5f));
    if (d > 0.45f) return kNone;
    if (d > 0.40f) return kGoldDark;
    if (d < 0.26f && d > 0.20f) return kGoldDark;
    return kGold;
  };
}

// Two trapezoids that share the edge at y = 0.50; the paler upper one reads as the lit top face.
Shader goldBar() {
  return [](vec2 p) {
    const std::vector<vec2> top{{0.28f, 0.30f}, {0.72f, 0.30f}, {0.86f, 0.50f}, {0.14f, 0.50f}};
    const std::vector<vec2> front{{0.14f, 0.50f}, {0.86f, 0.50f}, {0.90f, 0.72f}, {0.10f, 0.72f}};
    if (inPolygon(p, top)) return vec4(1.0f, 0.88f, 0.40f, 1.0f);
    if (inPolygon(p, front)) return kGold;
    return kNone;
  };
}

Shader bolt() {
  return [](vec2 p) {
    const std::vector<vec2> shape{{0.58f, 0.06f}, {0.22f, 0.56f}, {0.46f, 0.56f},
                                  {0.38f, 0.94f}, {0.78f, 0.40f}, {0.54f, 0.40f}};
    return inPolygon(p, shape) ? vec4(1.0f, 0.86f, 0.20f, 1.0f) : kNone;
  };
}

// The round body is tested first, so it covers the foot of the cap: the body reaches up to 0.60 -
// 0.32 = 0.28 while the cap runs down to 0.30, which leaves no gap between them.
Shader grenade() {
  return [](vec2 p) {
    if (inCircle(p, {0.5f, 0.6f}, 0.32f)) {
      const bool groove = std::abs(p.x - 0.5f) < 0.025f || std::abs(p.y - 0.6f) < 0.025f;
      return groove ? vec4(0.16f, 0.24f, 0.12f, 1.0f) : vec4(0.30f, 0.42f, 0.22f, 1.0f);
    }
    if (inBox(p, {0.40f, 0.16f}, {0.60f, 0.30f})) return vec4(0.55f, 0.55f, 0.58f, 1.0f);
    if (distanceToSegment(p, {0.60f, 0.20f}, {0.80f, 0.42f}) < 0.04f) return vec4(0.55f, 0.55f, 0.58f, 1.0f);
    return kNone;
  };
}

Shader medkit() {
  return [](vec2 p) {
    if (!inBox(p, {0.10f, 0.18f}, {0.90f, 0.82f})) return kNone;
    // Two bars of half width 0.09 and half length 0.24 crossing at the centre.
    const bool cross = (std::abs(p.x - 0.5f) < 0.09f && std::abs(p.y - 0.5f) < 0.24f) ||
                       (std::abs(p.y - 0.5f) < 0.09f && std::abs(p.x - 0.5f) < 0.24f);
    return cross ? vec4(0.85f, 0.12f, 0.12f, 1.0f) : kWhite;
  };
}

Shader padlock() {
  return [](vec2 p) {
    const vec4 metal{0.70f, 0.72f, 0.76f, 1.0f};
    if (inBox(p, {0.20f, 0.45f}, {0.80f, 0.90f})) {
      return inCircle(p, {0.5f, 0.62f}, 0.06f) ? vec4(0.2f, 0.2f, 0.22f, 1.0f) : metal;
    }
    // The shackle is a ring cut off at y = 0.45, exactly where the body begins, so the two join.
    const float d = glm::length(p - vec2(0.5f, 0.42f));
    if (p.y <= 0.45f && d > 0.16f && d < 0.25f) return metal;
    return kNone;
  };
}

Shader starShape() {
  // The corners are worked out once and captured by copy: the returned function outlives this call
  // and runs four times for each pixel.
  const std::vector<vec2> shape = star({0.5f, 0.54f}, 0.46f, 0.19f, 5);
  return [shape](vec2 p) { return inPolygon(p, shape) ? vec4(1.0f, 0.84f, 0.15f, 1.0f) : kNone; };
}

// The game's own mark (the window's icon): a gold star on an olive shield
// ringed in dark green.
Shader emblem() {
  const std::vector<vec2> shape = star({0.5f, 0.52f}, 0.30f, 0.12f, 5);
  return [shape](vec2 p) {
    const float d = glm::length(p - vec2(0.5f));
    if (d > 0.48f) return kNone;
    if (d > 0.42f) return vec4(0.10f, 0.18f, 0.10f, 1.0f);
    return inPolygon(p, shape) ? kGold : vec4(0.30f, 0.38f, 0.20f, 1.0f);
  };
}

// Two overlapping circles make the lobes and a triangle the point. The triangle's upper corners at
// x = 0.13 and 0.87 lie about on the circles' sides at y = 0.44, so the outline runs on without a
// step.
Shader heart() {
  return [](vec2 p) {
    const vec4 red{0.90f, 0.15f, 0.25f, 1.0f};
    if (inCircle(p, {0.32f, 0.38f}, 0.20f) || inCircle(p, {0.68f, 0.38f}, 0.20f)) return red;
    if (inPolygon(p, {{0.13f, 0.44f}, {0.87f, 0.44f}, {0.5f, 0.88f}})) return red;
    return kNone;
  };
}

Shader arrow(bool right) {
  return [right](vec2 p) {
    // The left arrow is the right one seen in a mirror: a point at x = 0.2 is looked up at 0.8.
    const vec2 q = right ? p : vec2(1.0f - p.x, p.y);
    return inPolygon(q, {{0.25f, 0.15f}, {0.85f, 0.5f}, {0.25f, 0.85f}}) ? kWhite : kNone;
  };
}

Shader cross() {
  return [](vec2 p) {
    const bool on = distanceToSegment(p, {0.2f, 0.2f}, {0.8f, 0.8f}) < 0.09f ||
                    distanceToSegment(p, {0.8f, 0.2f}, {0.2f, 0.8f}) < 0.09f;
    return on ? kWhite : kNone;
  };
}

Shader pauseBars() {
  return [](vec2 p) {
    return inBox(p, {0.22f, 0.18f}, {0.42f, 0.82f}) || inBox(p, {0.58f, 0.18f}, {0.78f, 0.82f}) ? kWhite : kNone;
  };
}

Shader gear() {
  return [](vec2 p) {
    const vec2 d = p - vec2(0.5f);
    const float r = glm::length(d);
    const float angle = std::atan2(d.y, d.x);
    // The cosine peaks eight times in a turn, which makes eight teeth reaching 0.44 with gaps at
    // 0.34. The 0.3 threshold, being above 0, leaves the teeth narrower than the gaps.
    const float teeth = std::cos(angle * 8.0f) > 0.3f ? 0.44f : 0.34f;
    if (r > teeth || r < 0.13f) return kNone;
    return vec4(0.78f, 0.80f, 0.84f, 1.0f);
  };
}

// The reward wheel: one segment per prize, segment n centred n fifths of a
// turn anticlockwise from the top (where the wheel's labels lie), each in
// its prize's colour, with a rim, spokes between segments and a hub.
Shader wheel() {
  return [](vec2 p) {
    const vec2 d = p - vec2(0.5f);
    const float r = glm::length(d);
    if (r > 0.47f) return kNone;
    if (r > 0.43f) return vec4(0.22f, 0.16f, 0.08f, 1.0f);
    if (r > 0.41f) return kGold;
    if (r < 0.07f) return r < 0.045f ? kGold : vec4(0.22f, 0.16f, 0.08f, 1.0f);
    // Anticlockwise from the top on a picture whose Y runs down.
    const float turns = std::atan2(-d.x, -d.y) / (2.0f * std::numbers::pi_v<float>) + 1.0f;
    // Adding a half puts the borders on whole numbers and the segment centres between them. At the
    // top, turns is 1 and this is 5.5, so the index is 5 % 5 = 0; a quarter turn anticlockwise
    // gives 1.25 and 6.75, so segment 1. The whole turn added above keeps the value positive,
    // which lets the cast below round down.
    const float segment = turns * 5.0f + 0.5f;
    const float edge = std::abs(segment - std::round(segment));
    // The distance to the border, in segments, is turned into an arc length at this radius, so the
    // spokes keep one width from hub to rim instead of widening outwards.
    if (edge * r * 2.0f * std::numbers::pi_v<float> / 5.0f < 0.006f) return vec4(0.22f, 0.16f, 0.08f, 1.0f);
    static constexpr std::array<vec4, 5> prizes{vec4(0.25f, 0.52f, 0.88f, 1), vec4(0.96f, 0.76f, 0.2f, 1),
                                                vec4(0.9f, 0.48f, 0.16f, 1), vec4(0.86f, 0.24f, 0.22f, 1),
                                                vec4(0.36f, 0.56f, 0.26f, 1)};
    const vec4 c = prizes[static_cast<std::size_t>(segment) % prizes.size()];
    // Each segment lighter towards the rim.
    return glm::mix(c * vec4(0.82f, 0.82f, 0.82f, 1.0f), c, std::clamp(r / 0.41f, 0.0f, 1.0f));
  };
}

// Rays round a bright middle: a burst.
Shader burst() {
  return [](vec2 p) {
    const vec2 d = p - vec2(0.5f);
    const float r = glm::length(d);
    const float a = std::atan2(d.y, d.x);
    // Twelve rays to a turn. Cubing the 0..1 wave below narrows them, and the reach runs from 0.2
    // between rays to 0.48 along one.
    const float ray = 0.5f + 0.5f * std::cos(a * 12.0f);
    const float reach = 0.2f + 0.28f * ray * ray * ray;
    // Hollow in the middle, where the prize's icon shows through.
    if (r > reach || r < 0.17f) return kNone;
    // Falls to 0 at the ray's own tip, so both the alpha and the yellow fade there, whatever the
    // ray's length.
    const float glow = 1.0f - r / reach;
    return vec4(1.0f, 0.95f - 0.25f * (1.0f - glow), 0.55f, std::clamp(glow * 1.6f, 0.0f, 1.0f));
  };
}

// A bar's fill or a plain panel: the whole square, so the image's colour and
// fill amount alone decide what shows.
Shader solid() {
  return [](vec2) { return kWhite; };
}

// A border around an empty middle.
Shader frame() {
  return [](vec2 p) { return inBox(p, {0.06f, 0.06f}, {0.94f, 0.94f}) ? kNone : kWhite; };
}

Shader flag() {
  return [](vec2 p) {
    // The pole comes before the cloth, whose straight side starts at the pole's right edge, x =
    // 0.26.
    if (inBox(p, {0.18f, 0.08f}, {0.26f, 0.94f})) return vec4(0.85f, 0.85f, 0.85f, 1.0f);
    return inPolygon(p, {{0.26f, 0.10f}, {0.86f, 0.30f}, {0.26f, 0.52f}}) ? kWhite : kNone;
  };
}

// A padlock with its shackle raised and swung open.
Shader openPadlock() {
  return [](vec2 p) {
    if (inBox(p, {0.20f, 0.50f}, {0.80f, 0.92f})) return kWhite;
    const float d = glm::length(p - vec2(0.66f, 0.34f));
    if (p.y <= 0.34f && d > 0.12f && d < 0.20f) return kWhite;
    // Carries the shackle's left leg down to the body: the ring's left side at y = 0.34 spans 0.66
    // - 0.20 = 0.46 to 0.66 - 0.12 = 0.54, the width of this box. The right end stops in the air.
    if (inBox(p, {0.46f, 0.34f}, {0.54f, 0.50f})) return kWhite;
    return kNone;
  };
}

// A darkened rim, the plain colour, and a pale spot in the middle, all derived from the one colour
// passed in.
Shader badge(vec4 colour) {
  return [colour](vec2 p) {
    const float d = glm::length(p - vec2(0.5f));
    if (d > 0.45f) return kNone;
    if (d > 0.38f) return glm::mix(colour, vec4(0, 0, 0, 1), 0.35f);
    return d < 0.16f ? glm::mix(colour, vec4(1.0f), 0.6f) : colour;
  };
}

// A screen with a play mark: watch a video.
Shader video() {
  return [](vec2 p) {
    // Outside the screen only the small stand below it is drawn.
    if (!inBox(p, {0.1f, 0.2f}, {0.9f, 0.78f})) return inBox(p, {0.35f, 0.8f}, {0.65f, 0.86f}) ? kWhite : kNone;
    if (inPolygon(p, {{0.42f, 0.32f}, {0.66f, 0.49f}, {0.42f, 0.66f}})) return kWhite;
    // The blue area is inset by 0.05, which leaves a white border round the screen.
    return inBox(p, {0.15f, 0.25f}, {0.85f, 0.73f}) ? vec4(0.2f, 0.45f, 0.85f, 1.0f) : kWhite;
  };
}

// Head and shoulders: the player's profile.
Shader bust() {
  return [](vec2 p) {
    if (inCircle(p, {0.5f, 0.34f}, 0.17f)) return kWhite;
    // Dividing by the two radii turns the ellipse into a unit circle, so the dot product alone
    // tells inside from outside. The cut at y = 0.9 gives the shoulders a flat base.
    const vec2 d = (p - vec2(0.5f, 0.92f)) / vec2(0.36f, 0.38f);
    return glm::dot(d, d) <= 1.0f && p.y <= 0.9f ? kWhite : kNone;
  };
}

// A shield: privacy.
Shader shield() {
  return [](vec2 p) {
    const std::vector<vec2> outline{{0.5f, 0.08f}, {0.84f, 0.2f}, {0.8f, 0.55f}, {0.5f, 0.92f}, {0.2f, 0.55f}, {0.16f, 0.2f}};
    if (!inPolygon(p, outline)) return kNone;
    // The tick is two strokes meeting at (0.46, 0.62).
    return distanceToSegment(p, {0.34f, 0.5f}, {0.46f, 0.62f}) < 0.05f ||
                   distanceToSegment(p, {0.46f, 0.62f}, {0.68f, 0.36f}) < 0.05f
               ? vec4(0.2f, 0.55f, 0.3f, 1.0f)
               : kWhite;
  };
}

// Four tiles: more games.
Shader tiles() {
  return [](vec2 p) {
    // Tiles run from 0.14 to 0.46 and from 0.54 to 0.86, a gap of 0.08 between them.
    for (float x : {0.14f, 0.54f})
      for (float y : {0.14f, 0.54f})
        if (inBox(p, {x, y}, {x + 0.32f, y + 0.32f})) return kWhite;
    return kNone;
  };
}

// Two people: follow us.
Shader people() {
  return [](vec2 p) {
    // The shoulders overlap in the middle (0.12 to 0.56 and 0.44 to 0.88) and merge, both being
    // white.
    for (float x : {0.34f, 0.66f}) {
      if (inCircle(p, {x, 0.36f}, 0.13f)) return kWhite;
      const vec2 d = (p - vec2(x, 0.86f)) / vec2(0.22f, 0.3f);
      if (glm::dot(d, d) <= 1.0f && p.y <= 0.84f) return kWhite;
    }
    return kNone;
  };
}

// Words match anywhere in the lowercased name, so a new word must be placed with regard to those
// it contains or that contain it.
Shader shapeFor(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto has = [&](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
  };
  if (has({"fill", "solid", "blank"})) return solid();
  if (has({"emblem"})) return emblem();
  if (has({"frame", "border"})) return frame();
  // Has to come before "lock", which "unlock" contains.
  if (has({"unlock", "open"})) return openPadlock();
  // Ahead of "gold", so a name such as "GoldCoin" gets the coin and not the bar.
  if (has({"coin"})) return coin();
  if (has({"gold", "brick"})) return goldBar();
  if (has({"energy", "bolt"})) return bolt();
  if (has({"grenade"})) return grenade();
  if (has({"medkit", "medikit", "health"})) return medkit();
  if (has({"lock"})) return padlock();
  if (has({"star"})) return starShape();
  if (has({"heart"})) return heart();
  if (has({"play", "next"})) return arrow(true);
  if (has({"back", "prev"})) return arrow(false);
  if (has({"close"})) return cross();
  if (has({"pause"})) return pauseBars();
  if (has({"settings", "gear"})) return gear();
  if (has({"wheel", "spin"})) return wheel();
  if (has({"burst", "sparkle"})) return burst();
  if (has({"flag"})) return flag();
  if (has({"video", "advert"})) return video();
  if (has({"profile", "player"})) return bust();
  if (has({"privacy", "shield"})) return shield();
  if (has({"games", "tiles"})) return tiles();
  if (has({"follow", "people"})) return people();
  // The lowercased name is hashed, so letter case does not change the colour. The value of
  // std::hash is up to the library, so the colour may differ between platforms.
  return badge(hueColour(std::hash<std::string>{}(lower)));
}

// The drawn style every icon shares: a dark outline round its shape (the
// utility pictures, the whole-square fills and frames, go without).
bool outlined(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // These repeat words from shapeFor; a new word there for a plain picture needs adding here too,
  // or that picture gets an outline.
  for (const char* plain : {"fill", "solid", "blank", "frame", "border", "burst", "sparkle"})
    if (lower.find(plain) != std::string::npos) return false;
  return true;
}

// Darkens the pixels within `reach` of the shape. The reach grows with the image: 64 pixels give
// 64 / 28 = 2, and anything below 56 gives 1.
void addOutline(PixelImage& image) {
  const int reach = std::max(1, image.width / 28);
  // Reads come from this copy. Reading the image being written would take fresh outline for shape
  // and let it spread across the picture.
  const PixelImage shape = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (shape.at(x, y).a >= 250) continue;
      int nearest = 0;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // Skips neighbours beyond the image's edge and those outside a disc, which keeps the
          // outline equally thick on slopes.
          if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height || dx * dx + dy * dy > reach * reach) continue;
          // The strongest alpha nearby becomes the outline's own, so a soft edge gets a soft
          // outline.
          nearest = std::max(nearest, static_cast<int>(shape.at(sx, sy).a));
        }
      if (nearest == 0) continue;
      // The outline under what the shape already covers of this pixel.
      const glm::u8vec4 own = shape.at(x, y);
      const float a = static_cast<float>(own.a) / 255.0f;
      const glm::vec3 dark(18.0f, 22.0f, 18.0f);
      // A pixel with alpha 51 (a = 0.2) and red 200 gets 18 * 0.8 + 200 * 0.2 = 54.4, stored as
      // 54.
      const glm::vec3 rgb = glm::mix(dark, glm::vec3(own), a);
      image.set(x, y, {static_cast<std::uint8_t>(rgb.r), static_cast<std::uint8_t>(rgb.g),
                       static_cast<std::uint8_t>(rgb.b), static_cast<std::uint8_t>(std::max<int>(own.a, nearest))});
    }
  }
}

}  // namespace

PixelImage makeSpriteIcon(std::string_view name, int size) {
  // A size of zero or less becomes 1, so the division by size below is defined.
  size = std::max(size, 1);
  PixelImage image(size, size);
  const Shader shade = shapeFor(name);
  // Four samples a pixel smooth the edges.
  static constexpr std::array<vec2, 4> kSamples{vec2(0.25f, 0.25f), vec2(0.75f, 0.25f), vec2(0.25f, 0.75f),
                                                vec2(0.75f, 0.75f)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Colours are summed weighted by alpha so that clear samples, which are black, do not darken
      // the edges. Two samples with red 0.98 and two clear ones average to 0.49 at alpha 0.5, and
      // dividing by the alpha gives 0.98 back.
      vec4 premultiplied{0.0f};
      for (vec2 s : kSamples) {
        const vec4 c = shade((vec2(x, y) + s) / static_cast<float>(size));
        premultiplied += vec4(glm::vec3(c) * c.a, c.a);
      }
      premultiplied /= static_cast<float>(kSamples.size());
      const float a = premultiplied.a;
      // A pixel with no coverage has no colour to recover, and dividing would give NaN.
      const glm::vec3 rgb = a > 0.0f ? glm::vec3(premultiplied) / a : glm::vec3(0.0f);
      image.set(x, y,
                {static_cast<std::uint8_t>(std::lround(rgb.r * 255)), static_cast<std::uint8_t>(std::lround(rgb.g * 255)),
                 static_cast<std::uint8_t>(std::lround(rgb.b * 255)), static_cast<std::uint8_t>(std::lround(a * 255))});
    }
  }
  // Has to follow the sampling, since the outline is grown from the finished alpha.
  if (outlined(name)) addOutline(image);
  return image;
}

}  // namespace render
