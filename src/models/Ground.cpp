#include "models/Ground.h"

#include <algorithm>
#include <array>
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

// How wide the field's cells are, about.
constexpr float kFieldCell = 8.0f;
// How far beyond the bounds the land's near pieces reach, and beyond how
// far out its trees stand thinner.
constexpr float kNearLand = 24.0f;
constexpr float kThinTrees = 40.0f;

std::array<std::uint8_t, 4> opaque(Rgb c) {
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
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

// A convex outline on the field, in (x, z), wound counter-clockwise in that
// plane (its area positive: what is inside lies left of every edge).
using Outline = std::vector<vec2>;

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// From its first corner: small patches far from the middle keep their digits.
float area(const Outline& o) {
  float twice = 0.0f;
  for (std::size_t i = 1; i + 1 < o.size(); ++i) twice += cross2(o[i] - o[0], o[i + 1] - o[0]);
  return twice / 2;
}

Outline counterClockwise(Outline o) {
  if (area(o) < 0.0f) std::reverse(o.begin(), o.end());
  return o;
}

// The band through `points`, `width` wide: a quad for each stretch and a
// round patch at each bend.
std::vector<Outline> bandOutlines(const std::vector<content::Point>& points, float width) {
  std::vector<Outline> out;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const vec2 a(points[i][0], points[i][1]), b(points[i + 1][0], points[i + 1][1]);
    const vec2 along = glm::length(b - a) > 1e-4f ? glm::normalize(b - a) : vec2(1, 0);
    const vec2 side = vec2(-along.y, along.x) * (width / 2);
    out.push_back(counterClockwise({a - side, b - side, b + side, a + side}));
    if (i + 2 < points.size()) {
      Outline disc;
      for (int k = 0; k < 10; ++k) {
        const float t = 2 * kPi * static_cast<float>(k) / 10.0f;
        disc.push_back(b + vec2(std::cos(t), std::sin(t)) * (width / 2));
      }
      out.push_back(counterClockwise(std::move(disc)));
    }
  }
  return out;
}

// The outline of the shadow of what stands at `f`, cast away from the light.
Outline shadowOutline(const Footprint& f, vec2 away) {
  const vec2 centre = f.centre + away * std::min(f.height * 0.2f, 2.5f);
  Outline o;
  if (f.round) {
    for (int k = 0; k < 10; ++k) {
      const float t = 2 * kPi * static_cast<float>(k) / 10.0f;
      o.push_back(centre + vec2(std::cos(t) * (f.size.x / 2 + 0.3f), std::sin(t) * (f.size.y / 2 + 0.3f)));
    }
    return counterClockwise(std::move(o));
  }
  const float yaw = glm::radians(f.yaw);
  const vec2 ax(std::cos(yaw), -std::sin(yaw)), az(std::sin(yaw), std::cos(yaw));
  const vec2 h = f.size / 2.0f + vec2(0.35f);
  // A rectangle with its corners cut, so that it reads as soft.
  const float cut = std::min({0.6f, h.x * 0.5f, h.y * 0.5f});
  for (const vec2 p : {vec2(-h.x + cut, -h.y), vec2(h.x - cut, -h.y), vec2(h.x, -h.y + cut), vec2(h.x, h.y - cut),
                       vec2(h.x - cut, h.y), vec2(-h.x + cut, h.y), vec2(-h.x, h.y - cut), vec2(-h.x, -h.y + cut)})
    o.push_back(centre + ax * p.x + az * p.y);
  return counterClockwise(std::move(o));
}

// The lines along which the field is cut: the cells' edges and diagonals
// and the edges of what is laid on it. A corner where two of them cross is
// worked out from the pair alone, the same in every patch that has it, so
// that patches meet corner to corner.
struct Line {
  vec2 at, along;
};

class Lines {
 public:
  int add(vec2 at, vec2 along) {
    lines_.push_back({at, along});
    return static_cast<int>(lines_.size()) - 1;
  }
  // The line from a to b, as an edge of what is laid on the field: one
  // already there if that runs within a couple of centimetres of both
  // (the sides of a band's stretches where it hardly bends, an edge on a
  // cell's), so that no sliver is cut between two lines that are one.
  // Negative: the line's way is the other way round (-1 - index).
  int edge(vec2 a, vec2 b) {
    const vec2 d = b - a;
    const float length = glm::length(d);
    for (std::size_t i = 0; i < lines_.size() && length > 1e-4f; ++i) {
      const Line& l = lines_[i];
      const float along = glm::length(l.along);
      if (std::abs(cross2(l.along, d)) > 0.01f * along * length) continue;
      if (std::abs(cross2(l.along, a - l.at)) > 0.02f * along || std::abs(cross2(l.along, b - l.at)) > 0.02f * along)
        continue;
      const int at = static_cast<int>(i);
      return glm::dot(l.along, d) > 0.0f ? at : -1 - at;
    }
    return add(a, d);
  }
  const Line& operator[](int i) const { return lines_[static_cast<std::size_t>(i)]; }
  vec2 crossing(int a, int b) const {
    if (a > b) std::swap(a, b);
    const Line &p = (*this)[a], &q = (*this)[b];
    const float across = cross2(p.along, q.along);
    if (std::abs(across) < 1e-12f) return p.at;
    return p.at + p.along * (cross2(q.at - p.at, q.along) / across);
  }

 private:
  std::vector<Line> lines_;
};

// A part of the field's surface in one colour: a convex outline, and for
// each corner the line along which its edge to the next corner runs.
constexpr int kFlat = -1, kWater = -2;

struct Patch {
  Outline outline;
  std::vector<int> edges;
  Rgb colour;
  // The field's triangle whose colours it keeps, or one of these: all in `colour`.
  int cell = kFlat;
};

// `p` split by a line (`way` as Lines::edge gives it): what lies left of
// it (inside, for an edge of a counter-clockwise outline) and what lies
// right. A corner on the line goes to both.
void splitBy(const Patch& p, const Lines& lines, int way, Patch& left, Patch& right) {
  left.outline.clear(), left.edges.clear(), right.outline.clear(), right.edges.clear();
  const int cut = way < 0 ? -1 - way : way;
  const float sign = way < 0 ? -1.0f : 1.0f;
  // Exactly, with no tolerance: a corner has the same coordinates in every
  // patch that has it, so each finds it on the same side; and a corner made
  // on the line is on it.
  const Line& l = lines[cut];
  const std::size_t n = p.outline.size();
  auto side = [&](std::size_t i) {
    if (p.edges[i % n] == cut || p.edges[(i + n - 1) % n] == cut) return 0.0f;
    return sign * cross2(l.along, p.outline[i % n] - l.at);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const vec2 cur = p.outline[i], next = p.outline[(i + 1) % n];
    const int edge = p.edges[i];
    const float sc = side(i), sn = side(i + 1);
    // Where the edge crosses the cut: from the two lines, unless they are
    // so nearly parallel that that point falls off the edge.
    auto crossing = [&] {
      const vec2 x = lines.crossing(edge, cut), d = next - cur;
      const float t = glm::dot(x - cur, d) / std::max(glm::dot(d, d), 1e-20f);
      return t >= 0.0f && t <= 1.0f ? x : cur + d * (sc / (sc - sn));
    };
    for (const float sign : {1.0f, -1.0f}) {
      Patch& out = sign > 0 ? left : right;
      const float c = sc * sign, d = sn * sign;
      if (c >= 0.0f) {
        out.outline.push_back(cur);
        out.edges.push_back(c == 0.0f && d < 0.0f ? cut : edge);
        if (c > 0.0f && d < 0.0f) {
          out.outline.push_back(crossing());
          out.edges.push_back(cut);
        }
      } else if (d > 0.0f) {
        out.outline.push_back(crossing());
        out.edges.push_back(edge);
      }
    }
  }
}

// Square metres: a patch that an outline covers less of is left whole.
constexpr float kSliver = 1e-9f;

// Lays what the edges `over` (as Lines::edge gives them, counter-clockwise)
// outline in `colour` onto `patches`: the parts of each patch under it take
// its colour, the rest keep theirs.
void layOver(std::vector<Patch>& patches, const Lines& lines, const std::vector<int>& over, Rgb colour, int kind) {
  std::vector<Patch> out;
  Patch rest, left, right;
  const std::size_t count = over.size();
  for (Patch& p : patches) {
    // What of the patch lies under the outline, if anything.
    rest = p;
    for (std::size_t e = 0; e < count && !rest.outline.empty(); ++e) {
      splitBy(rest, lines, over[e], left, right);
      std::swap(rest, left);
    }
    if (std::abs(area(rest.outline)) < kSliver) {
      out.push_back(std::move(p));
      continue;
    }
    rest = p;
    for (std::size_t e = 0; e < count; ++e) {
      splitBy(rest, lines, over[e], left, right);
      if (right.outline.size() >= 3 && area(right.outline) > 0.0f)
        out.push_back({right.outline, right.edges, p.colour, p.cell});
      std::swap(rest, left);
    }
    rest.colour = colour;
    rest.cell = kind;
    out.push_back(std::move(rest));
  }
  patches = std::move(out);
}

// Where a patch's edge passes through a corner of another patch (in the
// same cell or across its edge), that corner is added to the edge, so that
// the triangles meet corner to corner and no pixel falls between them.
void addCornersOnEdges(std::vector<Patch>& patches, const std::vector<vec2>& corners) {
  std::vector<std::pair<float, vec2>> on;
  for (Patch& p : patches) {
    Outline joined;
    std::vector<int> edges;
    const std::size_t n = p.outline.size();
    for (std::size_t i = 0; i < n; ++i) {
      const vec2 a = p.outline[i], b = p.outline[(i + 1) % n];
      joined.push_back(a);
      edges.push_back(p.edges[i]);
      const vec2 ab = b - a;
      const float length2 = glm::dot(ab, ab);
      if (length2 < 1e-10f) continue;
      const vec2 low = glm::min(a, b) - vec2(1e-4f), high = glm::max(a, b) + vec2(1e-4f);
      on.clear();
      for (const vec2 c : corners) {
        if (c.x < low.x || c.y < low.y || c.x > high.x || c.y > high.y) continue;
        if (std::find(p.outline.begin(), p.outline.end(), c) != p.outline.end()) continue;
        const float t = glm::dot(c - a, ab) / length2;
        if (t <= 0.0f || t >= 1.0f || glm::length(a + ab * t - c) > 1e-4f) continue;
        on.emplace_back(t, c);
      }
      std::sort(on.begin(), on.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      for (const auto& [t, c] : on) {
        if (joined.back() == c) continue;
        joined.push_back(c);
        edges.push_back(p.edges[i]);
      }
    }
    p.outline = std::move(joined);
    p.edges = std::move(edges);
  }
}

// Where `v` lies on the straight line from `prev` to `next` (a corner added
// on an edge, or one as good as that).
bool onLine(vec2 prev, vec2 v, vec2 next) {
  const vec2 d = next - prev;
  const float length = glm::length(d);
  return length < 1e-6f || std::abs(cross2(d, v - prev)) / length < 1e-4f;
}

// A patch into the mesh, flat at the field's level, in triangles that meet
// each neighbour along whole edges: fanned out from a corner whose two
// neighbours are true corners (so that no triangle of the fan lies along a
// straight run of its edge, which would leave a slit where that run's other
// triangles are), else from its middle.
void layFlat(MeshBuilder& m, const Outline& o) {
  const std::size_t n = o.size();
  auto flat = [](vec2 q) { return vec3(q.x, 0.0f, q.y); };
  auto corner = [&](std::size_t i) { return !onLine(o[(i + n - 1) % n], o[i], o[(i + 1) % n]); };
  for (std::size_t i = 0; i < n; ++i) {
    if (!corner((i + n - 1) % n) || !corner((i + 1) % n)) continue;
    std::vector<vec3> corners;
    for (std::size_t k = 0; k < n; ++k) corners.push_back(flat(o[(i + k) % n]));
    m.facing(corners, {0, 1, 0});
    return;
  }
  vec2 middle(0.0f);
  for (const vec2 q : o) middle += q;
  middle /= static_cast<float>(n);
  for (std::size_t k = 0; k < n; ++k) m.facing({flat(middle), flat(o[k]), flat(o[(k + 1) % n])}, {0, 1, 0});
}

}  // namespace

float landHeight(const GroundPlan& plan, vec2 xz) {
  const float d = outside(plan, xz);
  if (d <= 0.0f) return 0.0f;
  const float rise = smooth(3.0f, 55.0f, d);
  const float hills = 0.45f + 0.55f * noise(xz / 41.0f, plan.seed) + 0.25f * noise(xz / 13.0f, plan.seed + 7) - 0.12f;
  return plan.terrain->hillHeight * rise * std::max(hills, 0.1f);
}

Field fieldPieces(const GroundPlan& plan, int across) {
  across = std::max(across, 1);
  const content::Terrain& t = *plan.terrain;
  std::vector<std::shared_ptr<eng::ModelMesh>> meshes;
  std::vector<MeshBuilder> builders;
  meshes.reserve(static_cast<std::size_t>(across * across));
  for (int i = 0; i < across * across; ++i) meshes.push_back(std::make_shared<eng::ModelMesh>());
  for (auto& m : meshes) builders.emplace_back(*m);
  for (MeshBuilder& b : builders) b.setPatternMetres(plan.patternMetres);
  auto waterMesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder water(*waterMesh);
  water.setPatternMetres(6.0f);
  auto pieceOf = [&](vec2 xz) {
    const int i = std::clamp(static_cast<int>((xz.x / plan.arena.x + 0.5f) * static_cast<float>(across)), 0, across - 1);
    const int j = std::clamp(static_cast<int>((xz.y / plan.arena.y + 0.5f) * static_cast<float>(across)), 0, across - 1);
    return j * across + i;
  };

  // The field in cells of about 8 m, two triangles each: few and large,
  // so that far away, where a cell is a pixel high, the renderer has few
  // thin triangles to set up and to fill. Its patches of colour and shades
  // are given at the cells' corners and blend across them; the ground's
  // pattern brings the fine grain.
  const Rgb ground = terrainRgb(t.ground), patches = terrainRgb(t.patches);
  const int nx = std::max(1, static_cast<int>(std::ceil(plan.arena.x / kFieldCell)));
  const int nz = std::max(1, static_cast<int>(std::ceil(plan.arena.y / kFieldCell)));
  const float cx = plan.arena.x / static_cast<float>(nx), cz = plan.arena.y / static_cast<float>(nz);
  // The cells' edges, each worked out once, so that neighbours share them exactly.
  std::vector<float> gx, gz;
  for (int i = 0; i <= nx; ++i) gx.push_back(i == nx ? plan.arena.x / 2 : -plan.arena.x / 2 + cx * static_cast<float>(i));
  for (int j = 0; j <= nz; ++j) gz.push_back(j == nz ? plan.arena.y / 2 : -plan.arena.y / 2 + cz * static_cast<float>(j));
  auto cornerColour = [&](std::size_t i, std::size_t j) {
    const vec2 at(gx[i], gz[j]);
    const float n = smooth(0.35f, 0.65f, noise(at / 17.0f, plan.seed + 3));
    const float grain = lattice(static_cast<int>(i), static_cast<int>(j), plan.seed + 5);
    return shade(glm::mix(ground, patches, n), (grain - 0.5f) * 0.1f);
  };
  Lines lines;
  std::vector<int> alongZ, alongX;  // the lines x = gx[i] and z = gz[j]
  for (const float x : gx) alongZ.push_back(lines.add({x, 0.0f}, {0.0f, 1.0f}));
  for (const float z : gz) alongX.push_back(lines.add({0.0f, z}, {1.0f, 0.0f}));
  struct Corners {
    std::array<vec2, 3> at;
    std::array<Rgb, 3> colour;
  };
  std::vector<Corners> triangles;  // the field's own, before anything is cut into them
  std::vector<std::vector<Patch>> cells(static_cast<std::size_t>(nx * nz));
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
      const vec2 a{gx[ui], gz[uj]}, b{gx[ui + 1], gz[uj]}, c{gx[ui + 1], gz[uj + 1]}, d{gx[ui], gz[uj + 1]};
      const Rgb ca = cornerColour(ui, uj), cb = cornerColour(ui + 1, uj), cc = cornerColour(ui + 1, uj + 1),
                cd = cornerColour(ui, uj + 1);
      const int diagonal = lines.add(a, c - a);
      std::vector<Patch>& cell = cells[static_cast<std::size_t>(j * nx + i)];
      cell.push_back({{a, b, c}, {alongX[uj], alongZ[ui + 1], diagonal}, ca, static_cast<int>(triangles.size())});
      triangles.push_back({{a, b, c}, {ca, cb, cc}});
      cell.push_back({{a, c, d}, {diagonal, alongX[uj + 1], alongZ[ui]}, ca, static_cast<int>(triangles.size())});
      triangles.push_back({{a, c, d}, {ca, cc, cd}});
    }
  }
  // The colour at a point of one of the field's triangles, from its corners'.
  auto colourAt = [&](const Corners& tri, vec2 p) {
    const vec2 e1 = tri.at[1] - tri.at[0], e2 = tri.at[2] - tri.at[0], q = p - tri.at[0];
    const float whole = cross2(e1, e2);
    const float v = std::clamp(cross2(q, e2) / whole, 0.0f, 1.0f), w = std::clamp(cross2(e1, q) / whole, 0.0f, 1.0f);
    return tri.colour[0] * std::max(1.0f - v - w, 0.0f) + tri.colour[1] * v + tri.colour[2] * w;
  };

  // River beds, then roads, then shadows, each laid over what came before
  // into the cells it covers, so that every pixel of the field is drawn once.
  auto lay = [&](const Outline& over, Rgb colour, int kind = kFlat) {
    std::vector<int> edges;
    for (std::size_t e = 0; e < over.size(); ++e) edges.push_back(lines.edge(over[e], over[(e + 1) % over.size()]));
    vec2 low(over[0]), high(over[0]);
    for (const vec2 p : over) low = glm::min(low, p), high = glm::max(high, p);
    const int i0 = std::max(0, static_cast<int>(std::floor((low.x + plan.arena.x / 2) / cx)));
    const int i1 = std::min(nx - 1, static_cast<int>(std::floor((high.x + plan.arena.x / 2) / cx)));
    const int j0 = std::max(0, static_cast<int>(std::floor((low.y + plan.arena.y / 2) / cz)));
    const int j1 = std::min(nz - 1, static_cast<int>(std::floor((high.y + plan.arena.y / 2) / cz)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) layOver(cells[static_cast<std::size_t>(j * nx + i)], lines, edges, colour, kind);
  };
  const Rgb bank = glm::mix(ground, Rgb(0.33f, 0.28f, 0.2f), 0.6f);
  if (plan.place) {
    for (const content::Strip& r : plan.place->rivers)
      for (const Outline& o : bandOutlines(r.points, r.width + 1.8f)) lay(o, bank);
    for (const content::Strip& r : plan.place->roads)
      for (const Outline& o : bandOutlines(r.points, r.width)) lay(o, terrainRgb(t.road));
  }
  vec2 away(plan.light.x, plan.light.z);
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : vec2(0.0f);
  for (const Footprint& f : plan.standing) lay(shadowOutline(f, away), ground * 0.62f);
  // And the rivers' water over all, cut out of the field into a mesh of its
  // own (it has its own moving pattern), so that the field is not drawn
  // under it.
  if (plan.place)
    for (const content::Strip& r : plan.place->rivers)
      for (const Outline& o : bandOutlines(r.points, r.width)) lay(o, plan.water, kWater);

  // Each cell's patches, their edges passing through no corner of another
  // (in the cell or a neighbour, where either is cut).
  auto cellAt = [&](int i, int j) -> const std::vector<Patch>* {
    return i >= 0 && i < nx && j >= 0 && j < nz ? &cells[static_cast<std::size_t>(j * nx + i)] : nullptr;
  };
  std::vector<vec2> corners;
  std::vector<std::vector<Patch>> joined(cells.size());
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto at = static_cast<std::size_t>(j * nx + i);
      joined[at] = cells[at];
      corners.clear();
      bool cut = false;
      for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
          if (const std::vector<Patch>* near = cellAt(i + di, j + dj)) {
            cut = cut || near->size() > 2;
            for (const Patch& p : *near) corners.insert(corners.end(), p.outline.begin(), p.outline.end());
          }
        }
      }
      if (cut) addCornersOnEdges(joined[at], corners);
    }
  }
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto k = static_cast<std::size_t>(pieceOf({gx[static_cast<std::size_t>(i)] + cx / 2, gz[static_cast<std::size_t>(j)] + cz / 2}));
      eng::ModelMesh& mesh = *meshes[k];
      for (const Patch& p : joined[static_cast<std::size_t>(j * nx + i)]) {
        MeshBuilder& to = p.cell == kWater ? water : builders[k];
        const std::size_t first = mesh.vertices.size();
        to.setColour(p.colour);
        layFlat(to, p.outline);
        if (p.cell < 0) continue;
        for (std::size_t v = first; v < mesh.vertices.size(); ++v) {
          const glm::vec3& at = mesh.vertices[v].position;
          const Rgb c = colourAt(triangles[static_cast<std::size_t>(p.cell)], {at.x, at.z});
          mesh.vertices[v].colour = opaque(c);
        }
      }
    }
  }

  Field field;
  field.pieces = finished(meshes);
  if (!waterMesh->vertices.empty()) {
    waterMesh->computeBounds();
    field.water = std::move(waterMesh);
  }
  return field;
}

std::vector<eng::ModelRef> landPieces(const GroundPlan& plan, int sectors) {
  sectors = std::max(sectors, 1);
  const content::Terrain& t = *plan.terrain;
  std::vector<std::shared_ptr<eng::ModelMesh>> meshes;
  std::vector<MeshBuilder> builders;
  // Each sector in two: what lies near the bounds, and beyond: the far part
  // is seen only from afar, and is left out more often.
  for (int i = 0; i < sectors * 2; ++i) meshes.push_back(std::make_shared<eng::ModelMesh>());
  for (auto& m : meshes) builders.emplace_back(*m);
  auto piece = [&](vec2 xz) -> MeshBuilder& {
    const float a = std::atan2(xz.y, xz.x) / (2 * kPi) + 0.5f;
    const int sector = std::clamp(static_cast<int>(a * static_cast<float>(sectors)), 0, sectors - 1);
    return builders[static_cast<std::size_t>(sector * 2 + (outside(plan, xz) > kNearLand ? 1 : 0))];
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
      const glm::mat4 placement =
          glm::translate(glm::mat4(1.0f), vec3(p.x, std::max(landHeight(plan, p) - 0.2f, 0.0f), p.y)) *
          glm::rotate(glm::mat4(1.0f), dice.range(0.0f, 6.28f), vec3(0, 1, 0));
      const float height = dice.range(6.0f, 11.0f);
      // Far out, where a tree is a few pixels among others, every other one
      // is left out (the dice thrown all the same, so the rest stand where
      // they stood).
      if (outside(plan, p) > kThinTrees && i % 2 == 1) continue;
      m.setPlacement(placement);
      addTree(m, t.trees, height, foliage, snowy, static_cast<std::uint32_t>(i) + plan.seed);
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

}  // namespace models
