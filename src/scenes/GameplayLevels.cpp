// The level templates of the mission scene, one per mission, from the
// missions content: the arena (ground, bounds, buildings, walls, cover) with
// its arena map, the start point and the enemies with their body parts and
// their fighting (kind and mission difficulty), in squads of those that
// stand near one another, each enemy's death wired to its level.
#include <algorithm>
#include <cctype>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "mission/LevelStarter.h"
#include "mission/SetPosition.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/ArenaMap.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

namespace {

glm::vec3 vec(const content::Vec3& v) { return {v[0], v[1], v[2]}; }

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

glm::vec4 blockColor(const std::string& kind) {
  if (kind == "building") return {0.56f, 0.53f, 0.49f, 1};
  if (kind == "wall") return {0.5f, 0.5f, 0.54f, 1};
  if (kind == "tower") return {0.42f, 0.4f, 0.38f, 1};
  return {0.45f, 0.34f, 0.2f, 1};  // cover: crates
}

glm::vec4 uniformColor(const std::string& kind) {
  if (kind == "heavy") return {0.25f, 0.26f, 0.3f, 1};
  if (kind == "sniper") return {0.42f, 0.4f, 0.3f, 1};
  return {0.3f, 0.36f, 0.24f, 1};
}

// A solid box whose object scale is its size, so the shape and the collider agree.
eng::GameObject& solid(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec3 centre,
                       glm::vec3 size, float yawDegrees, glm::vec4 color) {
  eng::GameObject& o = engine.create(name, &parent);
  o.transform().localPosition = centre;
  o.transform().localRotation = yaw(yawDegrees);
  o.transform().localScale = size;
  o.add<eng::Shape>().color = color;
  o.add<eng::BoxCollider>();
  return o;
}

eng::ArenaMap& buildArena(eng::Engine& engine, eng::GameObject& level, const content::Mission& m) {
  eng::GameObject& arena = engine.create("Arena", &level);
  const float w = m.arenaSize[0], d = m.arenaSize[1];
  const glm::vec4 ground(m.ground[0], m.ground[1], m.ground[2], m.ground[3]);
  solid(engine, arena, "Ground", {0, -0.5f, 0}, {w, 1, d}, 0, ground);
  const glm::vec4 edge{0.4f, 0.4f, 0.42f, 1};
  solid(engine, arena, "NorthBound", {0, 1.5f, d / 2 + 0.5f}, {w + 2, 3, 1}, 0, edge);
  solid(engine, arena, "SouthBound", {0, 1.5f, -d / 2 - 0.5f}, {w + 2, 3, 1}, 0, edge);
  solid(engine, arena, "EastBound", {w / 2 + 0.5f, 1.5f, 0}, {1, 3, d}, 0, edge);
  solid(engine, arena, "WestBound", {-w / 2 - 0.5f, 1.5f, 0}, {1, 3, d}, 0, edge);
  int n = 0;
  for (const content::ArenaBlock& b : m.blocks) {
    const glm::vec3 size = vec(b.size);
    std::string name = b.kind + "_" + std::to_string(++n);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    solid(engine, arena, name, vec(b.at) + glm::vec3(0, size.y / 2, 0), size, b.yaw, blockColor(b.kind));
  }
  return arena.add<eng::ArenaMap>();
}

// Enemies within `radius` of one another, and so on from each, are one squad.
void formSquads(const std::vector<eng::EnemyAI*>& enemies, float radius) {
  const std::size_t n = enemies.size();
  std::vector<std::size_t> squad(n);
  for (std::size_t i = 0; i < n; ++i) squad[i] = i;
  auto root = [&](std::size_t i) {
    while (squad[i] != i) i = squad[i];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const glm::vec3 a = enemies[i]->transform().localPosition, b = enemies[j]->transform().localPosition;
      if (glm::length(a - b) <= radius) squad[root(j)] = root(i);
    }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (i != j && root(i) == root(j)) enemies[i]->squad.emplace_back(enemies[j]);
}

// An enemy's sounds from its kind: its shot, the whiz of a miss, its cries,
// and a player on its object for the head-shot sound of its hit zones.
void addEnemySounds(const SceneContext& ctx, const content::EnemyKind& kind, eng::EnemyHealth& health,
                    eng::EnemyAI& ai) {
  ai.shotSound = ctx.clips.sound(kind.shotSound);
  ai.missSound = ctx.clips.sound("Bullet.Whiz");
  health.hurtSound = ctx.clips.sound("Enemy.Hurt");
  health.deathSound = ctx.clips.sound("Enemy.Death");
  // The player of the head-shot sound (HitZone).
  health.object().add<eng::AudioSource>();
}

eng::EnemyAI& buildEnemy(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent, int number,
                         const content::EnemyPlacement& p, const content::Difficulty& difficulty, game::Level& level) {
  const content::EnemyKind& kind = ctx.content.missions.kind(p.kind);
  eng::GameObject& e = engine.create("Enemy_" + std::to_string(number), &parent);
  e.setTag("Enemy");
  e.setLayer(eng::layers::Enemy);
  e.transform().localPosition = vec(p.at);
  e.transform().localRotation = yaw(p.yaw);
  eng::EnemyHealth& health = e.add<eng::EnemyHealth>();
  health.onDie.add(level, "EnemyDied");
  eng::EnemyAI& ai = addFighting(e, kind, difficulty, ctx);
  for (const content::Vec3& point : p.patrol) ai.patrolPoints.push_back(vec(point));
  eng::RadarBlip& blip = e.add<eng::RadarBlip>();
  blip.setEnabled(false);  // shown with the controls
  level.enemiesRadarBlips.emplace_back(&blip);

  addBodyParts(e, kind, health, uniformColor(p.kind), ctx.clips.sound("Hit.Head"));
  return ai;
}

}  // namespace

eng::EnemyAI& addFighting(eng::GameObject& enemy, const content::EnemyKind& kind, const content::Difficulty& difficulty,
                          const SceneContext& ctx) {
  eng::EnemyHealth* health = enemy.get<eng::EnemyHealth>();
  health->hitPoints = kind.hitPoints;
  float thickest = 0.0f;
  for (const content::BodyPart& z : kind.zones)
    if (!z.head) thickest = std::max(thickest, z.radius);
  health->restHeight = thickest;
  eng::EnemyAI& ai = enemy.add<eng::EnemyAI>();
  ai.sightRange = kind.sightRange * difficulty.sight;
  ai.fieldOfView = kind.fieldOfView;
  ai.hearing = kind.hearing;
  ai.reaction = kind.reaction * difficulty.reaction;
  ai.accuracy = std::min(1.0f, kind.accuracy * difficulty.accuracy);
  ai.accurateRange = kind.accurateRange;
  ai.damage = kind.damage * difficulty.damage;
  ai.burst = kind.burst;
  ai.shotInterval = kind.shotInterval;
  ai.burstPause = kind.burstPause;
  ai.grenades = difficulty.grenades ? kind.grenades : 0;
  ai.tactics = kind.tactics == "hold"   ? eng::EnemyAI::Tactics::Hold
               : kind.tactics == "rush" ? eng::EnemyAI::Tactics::Rush
                                        : eng::EnemyAI::Tactics::Cover;
  ai.grenadeSound = ctx.clips.sound("Explosion.Grenade");
  addEnemySounds(ctx, kind, *health, ai);
  return ai;
}

void addBodyParts(eng::GameObject& enemy, const content::EnemyKind& kind, eng::EnemyHealth& health,
                  glm::vec4 uniform, const eng::ClipRef& headShot) {
  for (const content::BodyPart& z : kind.zones) {
    eng::GameObject& part = enemy.engine().create(z.part, &enemy);
    part.setTag("Flesh");
    part.setLayer(eng::layers::Enemy);
    part.transform().localPosition = {z.at[0], z.at[1], z.at[2]};
    eng::Shape& shape = part.add<eng::Shape>();
    shape.color = z.head ? glm::vec4(0.86f, 0.7f, 0.56f, 1) : uniform;
    // The unit shapes scaled to the part, with colliders of the unit size.
    if (z.height > 0) {
      shape.kind = eng::ShapeKind::Capsule;
      part.transform().localScale = {2 * z.radius, z.height / 2, 2 * z.radius};
      part.add<eng::CapsuleCollider>();
    } else {
      shape.kind = eng::ShapeKind::Sphere;
      part.transform().localScale = glm::vec3(2 * z.radius);
      part.add<eng::SphereCollider>();
    }
    eng::HitZone& zone = part.add<eng::HitZone>();
    zone.damageMultiplier = z.multiplier;
    zone.isHead = z.head;
    zone.owner = eng::Ref<eng::EnemyHealth>(health);
    if (z.head) zone.headShotSound = headShot;
  }
}

game::Level& buildLevelTemplate(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent, int number,
                                const content::Mission& m) {
  eng::GameObject& root = engine.create("Level_" + std::to_string(number), &parent);
  game::Level& level = root.add<game::Level>();
  level.setEnabled(false);  // the level's start belongs to its script
  level.numberOfEnemies = m.enemies;
  level.RadarDistance = m.radarRange;
  level.IsSniperMission = m.sniper;
  level.CameraFar = m.viewDistance;
  // Played once when the level starts: the song's loop over and over for
  // longer than a mission lasts.
  level.levelMusic = ctx.clips.music(m.music, kLevelMusicSeconds);
  root.add<eng::AudioSource>();
  root.add<game::LevelStarter>();

  eng::ArenaMap& arena = buildArena(engine, root, m);
  eng::GameObject& start = engine.create("StartPoint", &root);
  start.transform().localPosition = vec(m.start);
  start.transform().localRotation = yaw(m.startYaw);
  level.playerPosition = eng::Ref<game::SetPosition>(start.add<game::SetPosition>());

  eng::GameObject& enemies = engine.create("Enemies", &root);
  int n = 0;
  std::vector<eng::EnemyAI*> fighters;
  for (const content::EnemyPlacement& p : m.enemyPlacements) {
    eng::EnemyAI& ai = buildEnemy(engine, ctx, enemies, ++n, p, m.difficulty, level);
    ai.arena = eng::Ref<eng::ArenaMap>(arena);
    fighters.push_back(&ai);
  }
  formSquads(fighters, m.difficulty.squad);
  return level;
}

}  // namespace scenes::gameplay
