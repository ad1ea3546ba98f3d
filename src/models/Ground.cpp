#include "models/Ground.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "models/MeshBuilder.h"
#include "models/Props.h"
#include "platform/core/Random.h"

namespace models {

namespace {

using glm::vec2;
using glm::vec3;


// The meshes that hold something, their bounds taken.
std::vector<eng::ModelRef> finished(std::vector<std::shared_ptr<eng::ModelMesh>>& meshes) {
  std::vector<eng::ModelRef> out;
  for (auto& m : meshes) {
    if (m->vertices.empty()) continue;
    m->computeBounds();
    out.push_back(std::move(m));
  }
  return out;
}

float lattice(int i, int j, std::uint32_t seed) {
  const auto h = eng::mix32(seed ^ (static_cast<std::uint32_t>(i) * 73856093u) ^ (static_cast<std::uint32_t>(j) * 19349663u));
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Smooth value noise, 0 to 1, one lattice cell per unit.
float noise(vec2 p, std::uint32_t seed) {
  const int i = static_cast<int>(std::floor(p.x)), j = static_cast<int>(std::floor(p.y));
  const float fx = p.x - static_cast<float>(i), fy = p.y - static_cast<float>(j);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = lattice(i, j, seed), b = lattice(i + 1, j, seed);
  const float c = lattice(i, j + 1, seed), d = lattice(i + 1, j + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float smooth(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// How far outside the field (x, z) lies, along the nearer of its axes.
float outside(const GroundPlan& plan, vec2 xz) {
  return std::max({std::abs(xz.x) - plan.arena.x / 2, std::abs(xz.y) - plan.arena.y / 2, 0.0f});
}

Rgb terrainRgb(const std::array<float, 3>& c) { return rgb(c); }

// A band through `points`, `width` wide, flat at `height`: a quad for each
// stretch and a round patch at each bend. `piece` picks the mesh a part goes to.
template <class Pick>
void band(const std::vector<content::Point>& points, float width, float height, Rgb colour, Pick piece) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const vec2 a(points[i][0], points[i][1]), b(points[i + 1][0], points[i + 1][1]);
    const vec2 along = glm::length(b - a) > 1e-4f ? glm::normalize(b - a) : vec2(1, 0);
    const vec2 side = vec2(-along.y, along.x) * (width / 2);
    MeshBuilder& m = piece((a + b) * 0.5f);
    m.setColour(colour);
    m.facing({{a.x - side.x, height, a.y - side.y}, {b.x - side.x, height, b.y - side.y},
              {b.x + side.x, height, b.y + side.y}, {a.x + side.x, height, a.y + side.y}},
             {0, 1, 0});
    if (i + 2 < points.size()) piece(b).disc({b.x, height, b.y}, width / 2, width / 2, 10);
  }
}

}  // namespace

float landHeight(const GroundPlan& plan, vec2 xz) {
  const float d = outside(plan, xz);
  if (d <= 0.0f) return 0.0f;
  const float rise = smooth(3.0f, 55.0f, d);
  const float hills = 0.45f + 0.55f * noise(xz / 41.0f, plan.seed) + 0.25f * noise(xz / 13.0f, plan.seed + 7) - 0.12f;
  return plan.terrain->hillHeight * rise * std::max(hills, 0.1f);
}

std::vector<eng::ModelRef> fieldPieces(const GroundPlan& plan, int across) {
  across = std::max(across, 1);
  const content::Terrain& t = *plan.terrain;
  std::vector<std::shared_ptr<eng::ModelMesh>> meshes;
  std::vector<MeshBuilder> builders;
  meshes.reserve(static_cast<std::size_t>(across * across));
  for (int i = 0; i < across * across; ++i) meshes.push_back(std::make_shared<eng::ModelMesh>());
  for (auto& m : meshes) builders.emplace_back(*m);
  for (MeshBuilder& b : builders) b.setPatternMetres(plan.patternMetres);
  auto piece = [&](vec2 xz) -> MeshBuilder& {
    const int i = std::clamp(static_cast<int>((xz.x / plan.arena.x + 0.5f) * static_cast<float>(across)), 0, across - 1);
    const int j = std::clamp(static_cast<int>((xz.y / plan.arena.y + 0.5f) * static_cast<float>(across)), 0, across - 1);
    return builders[static_cast<std::size_t>(j * across + i)];
  };

  // The field in cells, each triangle a shade of its own.
  const Rgb ground = terrainRgb(t.ground), patches = terrainRgb(t.patches);
  const int nx = std::max(1, static_cast<int>(std::ceil(plan.arena.x / 4.0f)));
  const int nz = std::max(1, static_cast<int>(std::ceil(plan.arena.y / 4.0f)));
  const float cx = plan.arena.x / static_cast<float>(nx), cz = plan.arena.y / static_cast<float>(nz);
  Dice dice(plan.seed);
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      const float x0 = -plan.arena.x / 2 + cx * static_cast<float>(i), z0 = -plan.arena.y / 2 + cz * static_cast<float>(j);
      const vec3 a{x0, 0, z0}, b{x0 + cx, 0, z0}, c{x0 + cx, 0, z0 + cz}, d{x0, 0, z0 + cz};
      MeshBuilder& m = piece({x0 + cx / 2, z0 + cz / 2});
      const float n = smooth(0.35f, 0.65f, noise(vec2(x0 + cx / 2, z0 + cz / 2) / 17.0f, plan.seed + 3));
      const Rgb base = glm::mix(ground, patches, n);
      m.setColour(shade(base, dice.range(-0.035f, 0.035f)));
      m.facing({a, b, c}, {0, 1, 0});
      m.setColour(shade(base, dice.range(-0.035f, 0.035f)));
      m.facing({a, c, d}, {0, 1, 0});
    }
  }

  // River beds, then roads, then shadows, each a little above the last.
  const Rgb bank = glm::mix(ground, Rgb(0.33f, 0.28f, 0.2f), 0.6f);
  if (plan.place) {
    for (const content::Strip& r : plan.place->rivers) band(r.points, r.width + 1.8f, kRoadHeight * 0.5f, bank, piece);
    for (const content::Strip& r : plan.place->roads) band(r.points, r.width, kRoadHeight, terrainRgb(t.road), piece);
  }
  vec2 away(plan.light.x, plan.light.z);
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : vec2(0.0f);
  const Rgb dark = ground * 0.62f;
  for (const Footprint& f : plan.standing) {
    const vec2 centre = f.centre + away * std::min(f.height * 0.2f, 2.5f);
    MeshBuilder& m = piece(f.centre);
    m.setColour(dark);
    if (f.round) {
      m.disc({centre.x, kShadowHeight, centre.y}, f.size.x / 2 + 0.3f, f.size.y / 2 + 0.3f, 10);
      continue;
    }
    const float yaw = glm::radians(f.yaw);
    const vec2 ax(std::cos(yaw), -std::sin(yaw)), az(std::sin(yaw), std::cos(yaw));
    const vec2 h = f.size / 2.0f + vec2(0.35f);
    std::vector<vec3> corners;
    // A rectangle with its corners cut, so that it reads as soft.
    const float cut = std::min({0.6f, h.x * 0.5f, h.y * 0.5f});
    for (const vec2 p : {vec2(-h.x + cut, -h.y), vec2(h.x - cut, -h.y), vec2(h.x, -h.y + cut), vec2(h.x, h.y - cut),
                         vec2(h.x - cut, h.y), vec2(-h.x + cut, h.y), vec2(-h.x, h.y - cut), vec2(-h.x, -h.y + cut)}) {
      const vec2 q = centre + ax * p.x + az * p.y;
      corners.emplace_back(q.x, kShadowHeight, q.y);
    }
    m.facing(corners, {0, 1, 0});
  }

  return finished(meshes);
}

std::vector<eng::ModelRef> landPieces(const GroundPlan& plan, int sectors) {
  sectors = std::max(sectors, 1);
  const content::Terrain& t = *plan.terrain;
  std::vector<std::shared_ptr<eng::ModelMesh>> meshes;
  std::vector<MeshBuilder> builders;
  for (int i = 0; i < sectors; ++i) meshes.push_back(std::make_shared<eng::ModelMesh>());
  for (auto& m : meshes) builders.emplace_back(*m);
  auto piece = [&](vec2 xz) -> MeshBuilder& {
    const float a = std::atan2(xz.y, xz.x) / (2 * kPi) + 0.5f;
    return builders[static_cast<std::size_t>(std::clamp(static_cast<int>(a * static_cast<float>(sectors)), 0, sectors - 1))];
  };

  // Grid lines: across the field in even steps, outwards from its edges in
  // steps that grow with the distance.
  auto lines = [&](float half) {
    std::vector<float> v;
    const int inner = std::max(2, static_cast<int>(half * 2 / 10.0f));
    for (int i = 0; i <= inner; ++i) v.push_back(-half + 2 * half * static_cast<float>(i) / static_cast<float>(inner));
    for (float step = 5.0f, x = half; x < plan.reach;) {
      x = std::min(x + step, plan.reach);
      v.push_back(x);
      v.insert(v.begin(), -x);
      step *= 1.22f;
    }
    return v;
  };
  const std::vector<float> xs = lines(plan.arena.x / 2), zs = lines(plan.arena.y / 2);
  const Rgb hills = terrainRgb(t.hills), rock = terrainRgb(t.rock);
  Dice dice(plan.seed + 11);
  auto at = [&](float x, float z) { return vec3(x, landHeight(plan, {x, z}), z); };
  for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
      // The field is drawn by its own pieces.
      if (x0 >= -plan.arena.x / 2 - 1e-3f && x1 <= plan.arena.x / 2 + 1e-3f && z0 >= -plan.arena.y / 2 - 1e-3f &&
          z1 <= plan.arena.y / 2 + 1e-3f)
        continue;
      const vec3 a = at(x0, z0), b = at(x1, z0), c = at(x1, z1), d = at(x0, z1);
      MeshBuilder& m = piece({(x0 + x1) / 2, (z0 + z1) / 2});
      for (const auto& tri : {std::array<vec3, 3>{a, b, c}, std::array<vec3, 3>{a, c, d}}) {
        const vec3 n = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
        const float steep = glm::length(n) > 0 ? 1.0f - std::abs(glm::normalize(n).y) : 0.0f;
        const float high = (tri[0].y + tri[1].y + tri[2].y) / 3.0f / std::max(t.hillHeight, 1.0f);
        m.setColour(shade(glm::mix(hills, rock, std::clamp(steep * 2.5f + high * 0.3f, 0.0f, 1.0f)),
                          dice.range(-0.04f, 0.04f)));
        m.facing({tri[0], tri[1], tri[2]}, {0, 1, 0});
      }
    }
  }

  // Trees and rocks on the land round the bounds, the nearest ones densest.
  if (plan.place) {
    const bool snowy = t.pattern == "snow";
    const Rgb foliage = terrainRgb(t.foliage);
    const float far = std::min(plan.reach * 0.8f, std::max(plan.arena.x, plan.arena.y) / 2 + 80.0f);
    auto spot = [&](float nearest, float farthest) {
      for (int tries = 0; tries < 64; ++tries) {
        const vec2 p(dice.range(-far, far), dice.range(-far, far));
        const float d = outside(plan, p);
        if (d >= nearest && d <= farthest) return p;
      }
      return vec2(plan.arena.x / 2 + nearest, 0.0f);
    };
    for (int i = 0; i < plan.place->trees; ++i) {
      if (t.trees == "none") break;
      // Far enough out that no branch reaches over the bounds.
      const vec2 p = spot(5.5f, i % 3 == 0 ? 16.0f : 70.0f);
      MeshBuilder& m = piece(p);
      // Sunk a little into the slope, never below the field's level.
      m.setPlacement(glm::translate(glm::mat4(1.0f), vec3(p.x, std::max(landHeight(plan, p) - 0.2f, 0.0f), p.y)) *
                     glm::rotate(glm::mat4(1.0f), dice.range(0.0f, 6.28f), vec3(0, 1, 0)));
      addTree(m, t.trees, dice.range(6.0f, 11.0f), foliage, snowy, static_cast<std::uint32_t>(i) + plan.seed);
      m.setPlacement(glm::mat4(1.0f));
    }
    for (int i = 0; i < plan.place->rocks; ++i) {
      const float size = dice.range(1.2f, 4.0f);
      const vec2 p = spot(1.0f + size, 60.0f);
      MeshBuilder& m = piece(p);
      m.setPlacement(glm::translate(glm::mat4(1.0f), vec3(p.x, std::max(landHeight(plan, p) - 0.3f, 0.0f), p.y)) *
                     glm::rotate(glm::mat4(1.0f), dice.range(0.0f, 6.28f), vec3(0, 1, 0)));
      addRock(m, size, rock, snowy, static_cast<std::uint32_t>(i) * 7 + plan.seed);
      m.setPlacement(glm::mat4(1.0f));
    }
  }

  return finished(meshes);
}

eng::ModelRef riverWater(const GroundPlan& plan) {
  if (!plan.place || plan.place->rivers.empty()) return nullptr;
  auto mesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder b(*mesh);
  b.setPatternMetres(6.0f);
  for (const content::Strip& r : plan.place->rivers)
    band(r.points, r.width, kWaterHeight, plan.water, [&](vec2) -> MeshBuilder& { return b; });
  mesh->computeBounds();
  return mesh;
}

}  // namespace models
