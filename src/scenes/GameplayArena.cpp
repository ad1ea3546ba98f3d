// A mission's arena, dressed as its place: the solid blocks of the missions
// content (buildings, walls, towers, cover) and the set pieces of its place
// (camps, depots, parked trucks), each an object whose box colliders are the
// solids its model is drawn within, so that cover, shots and walking meet
// what is seen; the ground's collider and the bounds; and what is only seen,
// made once into a few shared meshes: the field with its roads, river beds
// and shadows, the land rising beyond the bounds with its trees and rocks,
// the rivers' water, and every block's and piece's model merged by where it
// stands (one draw for each part of the arena, and what is out of view is
// not drawn).
#include <cctype>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mission/UVScroller_water.h"
#include "models/Ground.h"
#include "models/Props.h"
#include "platform/physics/Collider.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

namespace {

constexpr int kPropPieces = 6;   // the props' meshes: a grid of 6 x 6 over the arena
constexpr int kFieldPieces = 4;
constexpr int kLandSectors = 16;
constexpr float kBoundHeight = 3.0f;

glm::quat yawOf(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

glm::mat4 placeAt(glm::vec3 at, float yawDegrees) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

std::string titled(const std::string& kind, int n) {
  std::string name = kind + "_" + std::to_string(n);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The props' meshes, by where each prop stands.
// Without `keep`, nothing is kept (what the builders return is wanted, not
// their models).
class PropPieces {
 public:
  PropPieces(glm::vec2 arena, bool keep) : arena_(arena), keep_(keep) {
    for (auto& m : meshes_) m = std::make_shared<eng::ModelMesh>();
  }
  models::MeshBuilder builder(glm::vec2 at) {
    if (!keep_) return {};
    const int i = std::clamp(static_cast<int>((at.x / arena_.x + 0.5f) * kPropPieces), 0, kPropPieces - 1);
    const int j = std::clamp(static_cast<int>((at.y / arena_.y + 0.5f) * kPropPieces), 0, kPropPieces - 1);
    return models::MeshBuilder(*meshes_[static_cast<std::size_t>(j * kPropPieces + i)]);
  }
  void show(eng::GameObject& arena) {
    int n = 0;
    for (auto& m : meshes_) {
      if (m->vertices.empty()) continue;
      m->computeBounds();
      eng::GameObject& o = arena.engine().create("Props_" + std::to_string(++n), &arena);
      o.add<eng::MeshShape>().mesh = m;
    }
  }

 private:
  glm::vec2 arena_;
  bool keep_;
  std::array<std::shared_ptr<eng::ModelMesh>, kPropPieces * kPropPieces> meshes_;
};

// A still object with a box collider for each solid (in its own frame).
eng::GameObject& solidObject(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                             float yawDegrees, const models::Solids& solids) {
  eng::GameObject& o = engine.create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = yawOf(yawDegrees);
  int k = 0;
  for (const models::Solid& s : solids) {
    eng::GameObject& part = engine.create("Solid_" + std::to_string(++k), &o);
    part.transform().localPosition = s.centre;
    part.transform().setLocalEulerAngles(s.euler);
    part.add<eng::BoxCollider>().size = s.size;
  }
  return o;
}

eng::GameObject& boxObject(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec3 centre,
                           glm::vec3 size) {
  eng::GameObject& o = engine.create(name, &parent);
  o.transform().localPosition = centre;
  o.transform().localScale = size;
  o.add<eng::BoxCollider>();
  return o;
}

// The arena's look, made when the level's copy first wakes: the templates
// of the missions not played never pay for theirs.
class ArenaDressing : public eng::Behaviour<ArenaDressing> {
 public:
  const SceneContext* ctx = nullptr;
  ArenaSpec spec;
  void awake() override;
};

// Goes through everything the arena is made of: with `solids`, makes the
// objects whose colliders stand where it is drawn; with `looks`, makes the
// meshes that draw it.
void walkArena(eng::GameObject& arena, const SceneContext& ctx, const ArenaSpec& spec, bool solids, bool looks) {
  eng::Engine& engine = arena.engine();
  const content::Looks& styles = ctx.content.looks;
  const content::Terrain& terrain = *spec.terrain;
  const content::Place& place = *spec.place;
  const bool snowy = terrain.pattern == "snow";
  const float w = spec.size.x, d = spec.size.y;

  PropPieces props(spec.size, looks);
  models::GroundPlan plan;
  plan.arena = spec.size;
  plan.reach = std::clamp(spec.viewDistance, 150.0f, 420.0f) + std::max(w, d) / 2;
  plan.terrain = &terrain;
  plan.place = &place;
  plan.seed = static_cast<std::uint32_t>(place.seed);
  plan.water = models::rgb(styles.water);
  plan.light = spec.light;

  if (solids) boxObject(engine, arena, "Ground", {0, -0.5f, 0}, {w, 1, d});
  // The bounds: walls of the place's own kind, solid to their full height.
  if (spec.bounds) {
    const content::BlockStyle& edge = styles.style(place.perimeter);
    struct Bound {
      const char* name;
      glm::vec3 at;
      float length;
      float yaw;
    };
    const Bound bounds[] = {{"NorthBound", {0, 0, d / 2 + 0.5f}, w + 2, 0},
                            {"SouthBound", {0, 0, -d / 2 - 0.5f}, w + 2, 0},
                            {"EastBound", {w / 2 + 0.5f, 0, 0}, d, 90},
                            {"WestBound", {-w / 2 - 0.5f, 0, 0}, d, 90}};
    std::uint32_t seed = 100;
    for (const Bound& b : bounds) {
      if (solids)
        boxObject(engine, arena, b.name, b.at + glm::vec3(0, kBoundHeight / 2, 0),
                  b.yaw == 0 ? glm::vec3(b.length, kBoundHeight, 1) : glm::vec3(1, kBoundHeight, b.length));
      if (!looks) continue;
      // Drawn in stretches, so that each lands in the mesh of where it stands.
      const int stretches = std::max(1, static_cast<int>(b.length / 24.0f));
      for (int s = 0; s < stretches; ++s) {
        const float offset = b.length * ((static_cast<float>(s) + 0.5f) / static_cast<float>(stretches) - 0.5f);
        const glm::vec3 at = b.at + (b.yaw == 0 ? glm::vec3(offset, 0, 0) : glm::vec3(0, 0, offset));
        models::MeshBuilder m = props.builder({at.x, at.z});
        m.setPlacement(placeAt(at, b.yaw));
        models::addWall(m, edge, {b.length / static_cast<float>(stretches), kBoundHeight, 1.0f}, ++seed, true);
      }
    }
  }

  // The blocks, dressed in the place's styles.
  int n = 0, covers = 0;
  for (const content::ArenaBlock& block : spec.blocks) {
    const glm::vec3 size{block.size[0], block.size[1], block.size[2]};
    const glm::vec3 at{block.at[0], block.at[1], block.at[2]};
    const auto seed = static_cast<std::uint32_t>(place.seed * 131 + ++n);
    models::MeshBuilder m = props.builder({at.x, at.z});
    m.setPlacement(placeAt(at, block.yaw));
    models::Solids parts;
    if (block.kind == "building") {
      parts = models::addBuilding(m, styles.style(place.buildings), size, snowy, seed);
    } else if (block.kind == "wall") {
      parts = models::addWall(m, styles.style(place.walls), size, seed);
    } else if (block.kind == "tower") {
      parts = models::addTower(m, styles.style(place.towers), size, snowy);
    } else {
      const std::string& style = place.covers[static_cast<std::size_t>(covers++) % place.covers.size()];
      parts = models::addCover(m, styles.style(style), size, seed);
    }
    if (solids) solidObject(engine, arena, titled(block.kind, n), at, block.yaw, parts);
    plan.standing.push_back({{at.x, at.z}, {size.x, size.z}, block.yaw, size.y, false});
  }

  // The place's set pieces.
  int pieces = 0;
  for (const content::SetPiece& piece : place.pieces) {
    const glm::vec3 at{piece.at[0], 0, piece.at[1]};
    const glm::vec2 ground{piece.size[0], piece.size[1]};
    models::MeshBuilder m = props.builder({at.x, at.z});
    m.setPlacement(placeAt(at, piece.yaw));
    const auto seed = static_cast<std::uint32_t>(place.seed * 977 + ++pieces);
    models::Solids parts;
    if (piece.kind == "camp") {
      parts = models::addCamp(m, ground, snowy, seed);
    } else if (piece.kind == "depot") {
      parts = models::addDepot(m, ground, seed);
    } else if (piece.kind == "vehicle") {
      parts = models::addTruck(m, {0.33f, 0.37f, 0.24f});
    }
    if (solids) solidObject(engine, arena, titled(piece.kind, pieces), at, piece.yaw, parts);
    for (const models::Solid& part : parts) {
      const glm::vec3 c = glm::vec3(placeAt(at, piece.yaw) * glm::vec4(part.centre, 1.0f));
      plan.standing.push_back({{c.x, c.z}, {part.size.x, part.size.z}, piece.yaw + part.euler.y, part.size.y, false});
    }
    if (looks && piece.kind == "camp") {
      // The fire's smoke.
      eng::GameObject& smoke = engine.create("Smoke_" + std::to_string(pieces), &arena);
      smoke.transform().localPosition =
          glm::vec3(placeAt(at, piece.yaw) * glm::vec4(models::campFire(ground), 1.0f)) + glm::vec3(0, 3.5f, 0);
      fireSmoke(smoke);
    }
  }
  if (!looks) return;
  props.show(arena);

  // The ground, the land and the water.
  int k = 0;
  models::Field field = models::fieldPieces(plan, kFieldPieces);
  for (eng::ModelRef& mesh : field.pieces) {
    eng::GameObject& o = engine.create("Field_" + std::to_string(++k), &arena);
    eng::MeshShape& shape = o.add<eng::MeshShape>();
    shape.mesh = std::move(mesh);
    shape.texture = terrain.pattern;
  }
  k = 0;
  for (eng::ModelRef& mesh : models::landPieces(plan, kLandSectors)) {
    eng::GameObject& o = engine.create("Land_" + std::to_string(++k), &arena);
    o.add<eng::MeshShape>().mesh = std::move(mesh);
  }
  if (field.water) {
    eng::GameObject& o = engine.create("River", &arena);
    eng::MeshShape& shape = o.add<eng::MeshShape>();
    shape.mesh = std::move(field.water);
    shape.texture = "water";
    o.add<game::UVScroller_water>().scrollSpeed = 0.04f;
  }
}

void ArenaDressing::awake() {
  if (ctx) walkArena(object(), *ctx, spec, false, true);
}

}  // namespace

eng::GameObject& buildArena(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent,
                            const ArenaSpec& spec) {
  eng::GameObject& arena = engine.create("Arena", &parent);
  walkArena(arena, ctx, spec, true, false);
  arena.addWith<ArenaDressing>([&](ArenaDressing& dressing) {
    dressing.ctx = &ctx;
    dressing.spec = spec;
  });
  return arena;
}

void addAtmosphere(eng::GameObject& level, const content::Terrain& t, glm::vec2 arena) {
  auto colour = [](const content::Rgb& c, float a = 1.0f) { return glm::vec4(c[0], c[1], c[2], a); };
  eng::RenderSettings s;
  s.skyName = t.pattern;
  s.skyColor = colour(t.sky.horizon);
  s.zenith = colour(t.sky.zenith);
  s.sunColor = colour(t.sky.sun);
  s.light = skyLight(t);
  s.fog = true;
  s.fogColor = colour(t.fog);
  s.fogStart = t.fogStart;
  s.fogEnd = t.fogEnd;
  level.add<eng::Atmosphere>().settings = s;

  if (t.air == "none") return;
  eng::GameObject& air = level.engine().create("Air", &level);
  eng::ParticleEmitter& p = air.add<eng::ParticleEmitter>();
  const float reach = std::max(arena.x, arena.y) + 20.0f;
  if (t.air == "snow") {
    p.area = {reach, 24, reach};
    p.count = 1500;
  } else {
    // Dust: a few motes drifting slowly near the ground, in the light.
    p.area = {reach, 5, reach};
    p.count = 500;
    p.fallSpeed = 0.12f;
    p.size = 0.05f;
    p.sway = 1.2f;
    p.color = {0.86f, 0.8f, 0.68f, 0.5f};
  }
  // The area stands on the field: no flake falls below it.
  air.transform().localPosition = {0, p.area.y / 2, 0};
}

glm::vec3 skyLight(const content::Terrain& t) {
  const float yaw = glm::radians(t.sky.sunYaw), up = glm::radians(t.sky.sunPitch);
  // From the sun towards the ground.
  return -glm::vec3(std::cos(up) * std::sin(yaw), std::sin(up), std::cos(up) * std::cos(yaw));
}

}  // namespace scenes::gameplay
