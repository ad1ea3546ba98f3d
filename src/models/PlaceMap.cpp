/*
 * Paints a map onto a square canvas measured in metres, then averages it down and frames it. Later
 * paint replaces earlier paint, so the order of calls in placeMap is the layering: ground, rivers,
 * roads, perimeter, blocks, set pieces, trees, and the start marker on top. Boxes, dots and bands
 * each hand paint a test in metres and a bounding area, and paint asks the test about the samples
 * in that area. World x runs right and world z runs up, so a vec2's y holds z here.
 */
#include "models/PlaceMap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "models/MeshBuilder.h"
#include "models/Props.h"

namespace models {

namespace {

using glm::vec2;

constexpr int kFineSamples = 2;

// A picture drawn in the place's metres, sampled finely and averaged down.
class Canvas {
 public:
  Canvas(int size, float metres) : size_(size * kFineSamples), metres_(metres), pixels_(static_cast<std::size_t>(size_ * size_)) {}

  // Every sample whose place (x, z) lies inside `inside` takes `colour`.
  void paint(Rgb colour, const std::function<bool(vec2)>& inside, vec2 low, vec2 high) {
    // Rows count down while y grows up, so the first sample comes from low.x with high.y. The
    // range is inclusive and clipped to the canvas, so shapes may hang over its edge.
    const auto [x0, y0] = toSample(vec2(low.x, high.y));
    const auto [x1, y1] = toSample(vec2(high.x, low.y));
    for (int y = std::max(0, y0); y <= std::min(size_ - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(size_ - 1, x1); ++x)
        if (inside(toPlace(x, y))) pixels_[static_cast<std::size_t>(y * size_ + x)] = colour;
  }
  void all(const std::function<Rgb(vec2)>& colour) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) pixels_[static_cast<std::size_t>(y * size_ + x)] = colour(toPlace(x, y));
  }
  // A box turned by `yaw` degrees, `size` x and z across.
  void box(vec2 centre, vec2 size, float yaw, Rgb colour) {
    const float a = glm::radians(yaw), c = std::cos(a), s = std::sin(a);
    const float reach = glm::length(size) / 2;
    paint(colour,
          [&](vec2 p) {
            const vec2 d = p - centre;
            // Undoes a turn by yaw about +Y, so the point can be tested against an unturned box.
            const vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
            return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
          },
          centre - vec2(reach), centre + vec2(reach));
  }
  void dot(vec2 centre, float radius, Rgb colour) {
    paint(colour, [&](vec2 p) { return glm::length(p - centre) <= radius; }, centre - vec2(radius), centre + vec2(radius));
  }
  void band(const std::vector<content::Point>& points, float width, Rgb colour) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const vec2 a(points[i][0], points[i][1]), b(points[i + 1][0], points[i + 1][1]);
      const vec2 ab = b - a;
      // The floor avoids dividing by zero when two points coincide; that segment then paints a
      // disc.
      const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
      paint(colour,
            [&](vec2 p) {
              // The nearest spot along the segment; the clamp rounds the ends, which fills the
              // corners where segments meet.
              const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
              return glm::length(p - (a + ab * t)) <= width / 2;
            },
            glm::min(a, b) - vec2(width), glm::max(a, b) + vec2(width));
    }
  }

  eng::ui::Picture finish(Rgb frame) const {
    const int out = size_ / kFineSamples;
    eng::ui::Picture p;
    p.width = p.height = out;
    p.rgba.assign(static_cast<std::size_t>(out * out * 4), 255);
    const int border = std::max(2, out / 40);
    for (int y = 0; y < out; ++y)
      for (int x = 0; x < out; ++x) {
        Rgb sum(0.0f);
        for (int sy = 0; sy < kFineSamples; ++sy)
          for (int sx = 0; sx < kFineSamples; ++sx)
            sum += pixels_[static_cast<std::size_t>((y * kFineSamples + sy) * size_ + x * kFineSamples + sx)];
        Rgb c = sum / static_cast<float>(kFineSamples * kFineSamples);
        // Darker round the middle, where the mission's number is written.
        const float r = glm::length(vec2(x - out / 2, y - out / 2)) / static_cast<float>(out);
        // A smooth step from 0.55 of the brightness within 0.12 of the width to full at 0.42;
        // halfway, at 0.27, t is 0.5 and the factor 0.775.
        const float t = std::clamp((r - 0.12f) / 0.3f, 0.0f, 1.0f);
        c *= 0.55f + 0.45f * t * t * (3 - 2 * t);
        if (x < border || y < border || x >= out - border || y >= out - border) c = frame;
        std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * out + x) * 4)];
        for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
      }
    return p;
  }

 private:
  // The origin is the middle: on a 100 m canvas of 200 samples, (25, -25) lands on sample (150,
  // 150). Points outside give indices out of range, which paint clips.
  std::pair<int, int> toSample(vec2 p) const {
    return {static_cast<int>((p.x / metres_ + 0.5f) * static_cast<float>(size_)),
            static_cast<int>((0.5f - p.y / metres_) * static_cast<float>(size_))};
  }
  vec2 toPlace(int x, int y) const {
    return {((static_cast<float>(x) + 0.5f) / static_cast<float>(size_) - 0.5f) * metres_,
            (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size_)) * metres_};
  }
  // Must stay declared before pixels_, because the constructor sizes that vector from size_.
  int size_;
  float metres_;
  std::vector<Rgb> pixels_;
};

// The two outer sines each lie in -1 to 1, so the result stays within 0 to 1. The inner sines bend
// the waves, which keeps the patches from forming a straight grid.
float patchNoise(vec2 p) {
  const float s = std::sin(p.x * 0.21f + std::sin(p.y * 0.13f) * 2.0f) + std::sin(p.y * 0.17f + std::sin(p.x * 0.11f) * 2.0f);
  return 0.5f + 0.25f * s;
}

}  // namespace

eng::ui::Picture placeMap(const content::Mission& m, const content::Place& place, const content::Looks& looks, int size) {
  const content::Terrain& t = looks.terrain(m.terrain);
  // The canvas is square, so the longer side sets it: a 100 by 60 arena gets 116 m, with 8 m of
  // land beyond its ends and 28 m beyond its long sides.
  const float half = std::max(m.arenaSize[0], m.arenaSize[1]) / 2;
  // The arena and a strip of the land round it.
  Canvas c(size, (half + 8) * 2);
  const Rgb ground = rgb(t.ground), patches = rgb(t.patches), hills = rgb(t.hills);
  const float hx = m.arenaSize[0] / 2, hz = m.arenaSize[1] / 2;
  c.all([&](vec2 p) {
    const bool field = std::abs(p.x) <= hx && std::abs(p.y) <= hz;
    return field ? glm::mix(ground, patches, std::clamp(patchNoise(p), 0.0f, 1.0f)) : shade(hills, -0.08f);
  });
  for (const content::Strip& r : place.rivers) {
    // The bank is 1.8 m wider and goes first, so 0.9 m of it shows on either side of the water.
    c.band(r.points, r.width + 1.8f, glm::mix(ground, Rgb(0.33f, 0.28f, 0.2f), 0.6f));
    c.band(r.points, r.width, rgb(looks.water));
  }
  for (const content::Strip& r : place.roads) c.band(r.points, r.width, rgb(t.road));
  const bool snowy = t.pattern == "snow";
  const Rgb edge = rgb(looks.style(place.perimeter).main);
  c.box({0, hz + 0.5f}, {2 * hx + 2, 1.6f}, 0, edge);
  c.box({0, -hz - 0.5f}, {2 * hx + 2, 1.6f}, 0, edge);
  c.box({hx + 0.5f, 0}, {1.6f, 2 * hz}, 0, edge);
  c.box({-hx - 0.5f, 0}, {1.6f, 2 * hz}, 0, edge);

  // Seeded from the place, so its trees fall the same way on each call; reordering the draws below
  // would move them.
  Dice dice(static_cast<std::uint32_t>(place.seed));
  std::size_t covers = 0;
  for (const content::ArenaBlock& b : m.blocks) {
    const vec2 at(b.at[0], b.at[2]), footprint(b.size[0], b.size[2]);
    if (b.kind == "building") {
      const content::BlockStyle& s = looks.style(place.buildings);
      const Rgb roof = snowy && s.kind != "bunker" ? Rgb(0.95f) : rgb(s.second);
      c.box(at, footprint + vec2(0.8f), b.yaw, shade(roof, -0.45f));
      c.box(at, footprint, b.yaw, roof);
      // The ridge along the longer side.
      c.box(at, footprint.x >= footprint.y ? vec2(footprint.x, 0.6f) : vec2(0.6f, footprint.y), b.yaw, shade(roof, -0.2f));
    } else if (b.kind == "wall") {
      c.box(at, footprint + vec2(0.6f), b.yaw, rgb(looks.style(place.walls).main));
    } else if (b.kind == "tower") {
      c.box(at, footprint + vec2(0.8f), b.yaw, shade(rgb(looks.style(place.towers).trim), -0.3f));
      c.box(at, footprint, b.yaw, rgb(looks.style(place.towers).trim));
    } else {
      // The counter moves only on cover blocks, so the styles are dealt in turn: with three, the
      // fourth cover gets the first again. place.covers must not be empty here, as its size is the
      // divisor.
      const content::BlockStyle& s = looks.style(place.covers[covers++ % place.covers.size()]);
      c.box(at, footprint + vec2(1.0f), b.yaw, rgb(s.main));
    }
  }
  for (const content::SetPiece& p : place.pieces) {
    const vec2 at(p.at[0], p.at[1]);
    if (p.kind == "camp") {
      c.dot(at, 1.2f, {1.0f, 0.55f, 0.15f});
      for (int i = 0; i < 3; ++i) {
        // Angles of about 36, 90 and 144 degrees set the three tents in an arc on the +z side of
        // the fire.
        const float a = 3.14159f * (0.2f + 0.3f * static_cast<float>(i));
        c.box(at + vec2(std::cos(a), std::sin(a)) * (std::min(p.size[0], p.size[1]) * 0.38f), {2.6f, 2.0f}, 0,
              snowy ? Rgb(0.8f, 0.8f, 0.76f) : Rgb(0.42f, 0.44f, 0.3f));
      }
    } else if (p.kind == "depot") {
      c.box(at, {p.size[0] * 0.8f, 2.2f}, p.yaw, {0.62f, 0.6f, 0.52f});
      c.box(at + vec2(0, 2.6f), {p.size[0] * 0.8f, 2.2f}, p.yaw, {0.62f, 0.6f, 0.52f});
    } else if (p.kind == "vehicle") {
      c.box(at, {2.4f, 6.6f}, p.yaw, {0.33f, 0.37f, 0.24f});
    }
  }
  // Trees just outside the bounds; where the player comes in.
  if (t.trees != "none")
    for (int i = 0; i < place.trees / 3; ++i) {
      // Equal quarters of this draw pick one of the four bounds, and out keeps the tree's centre
      // within the 8 m strip.
      const float side = dice.unit();
      const float along = dice.range(-1.0f, 1.0f);
      const float out = dice.range(2.5f, 7.0f);
      vec2 p = side < 0.25f ? vec2(along * hx, hz + out)
               : side < 0.5f ? vec2(along * hx, -hz - out)
               : side < 0.75f ? vec2(hx + out, along * hz)
                              : vec2(-hx - out, along * hz);
      c.dot(p, dice.range(1.4f, 2.4f), shade(rgb(t.foliage), dice.range(-0.1f, 0.1f)));
    }
  const vec2 start(m.start[0], m.start[2]);
  // Drawn last so that nothing hides it; the dark disc leaves a 0.8 m ring round the green one.
  c.dot(start, 2.6f, {0.1f, 0.1f, 0.1f});
  c.dot(start, 1.8f, {0.3f, 0.9f, 0.35f});
  return c.finish({0.08f, 0.1f, 0.08f});
}

}  // namespace models
