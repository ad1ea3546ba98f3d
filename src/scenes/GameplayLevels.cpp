// The level templates of the mission scene, one per mission, from the
// missions content: the arena dressed as its place (see GameplayArena.cpp)
// with its arena map and its atmosphere, the start point and the enemies with their body parts and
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
#include "platform/shooter/Figure.h"
#include "platform/shooter/HitZone.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

namespace {

glm::vec3 vec(const content::Vec3& v) { return {v[0], v[1], v[2]}; }

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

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

// An enemy's fighting from its kind and its mission's difficulty: its hit
// points, fall and cries (on its EnemyHealth, which it must have) and its
// EnemyAI with its shot, miss and grenade sounds.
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

// An enemy's body from its kind: its figure (the soldier's model, posed by
// what it does; none without a model) and the colliders and hit zones of
// its parts that pass damage to `health`; head parts carry `headShot` (may
// be empty).
void addBodyParts(eng::GameObject& enemy, const content::EnemyKind& kind, eng::EnemyHealth& health,
                  const models::SoldierModel* body, const eng::ClipRef& headShot) {
  if (body) addFigure(enemy, *body);
  for (const content::BodyPart& z : kind.zones) {
    eng::GameObject& part = enemy.engine().create(z.part, &enemy);
    part.setTag("Flesh");
    part.setLayer(eng::layers::Enemy);
    part.transform().localPosition = {z.at[0], z.at[1], z.at[2]};
    // Colliders of the unit shapes, scaled to the part.
    if (z.height > 0) {
      part.transform().localScale = {2 * z.radius, z.height / 2, 2 * z.radius};
      part.add<eng::CapsuleCollider>();
    } else {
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

// One of the mission's enemies, its death counted by the level, shown on the
// radar once the controls are.
eng::EnemyAI& placeEnemy(const SceneContext& ctx, eng::GameObject& parent, int number, const content::EnemyPlacement& p,
                         const content::Difficulty& difficulty, game::Level& level) {
  eng::EnemyAI& ai = buildEnemy(parent, ctx,
                                {"Enemy_" + std::to_string(number), ctx.content.missions.kind(p.kind), vec(p.at),
                                 yaw(p.yaw), &ctx.models().soldier(p.kind), ctx.clips.sound("Hit.Head"), difficulty},
                                level);
  for (const content::Vec3& point : p.patrol) ai.patrolPoints.push_back(vec(point));
  eng::RadarBlip& blip = ai.object().add<eng::RadarBlip>();
  blip.setEnabled(false);  // shown with the controls
  level.enemiesRadarBlips.emplace_back(&blip);
  return ai;
}

}  // namespace

eng::EnemyAI& buildEnemy(eng::GameObject& parent, const SceneContext& ctx, const EnemySpec& spec,
                         eng::Component& deaths) {
  eng::GameObject& e = parent.engine().create(spec.name, &parent);
  e.setTag("Enemy");
  e.setLayer(eng::layers::Enemy);
  e.transform().localPosition = spec.at;
  e.transform().localRotation = spec.rotation;
  eng::EnemyHealth& health = e.add<eng::EnemyHealth>();
  health.onDie.add(deaths, "EnemyDied");
  eng::EnemyAI& ai = addFighting(e, spec.kind, spec.difficulty, ctx);
  addBodyParts(e, spec.kind, health, spec.body, spec.headShot);
  return ai;
}

eng::Figure& addFigure(eng::GameObject& o, const models::SoldierModel& body) {
  eng::Figure& figure = o.add<eng::Figure>();
  figure.mesh = body.mesh;
  figure.build = body.build;
  return figure;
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

  ArenaSpec spec;
  spec.size = {m.arenaSize[0], m.arenaSize[1]};
  spec.terrain = &ctx.content.looks.terrain(m.terrain);
  spec.place = &ctx.content.looks.place(number == 0 ? 1 : number);
  spec.blocks = m.blocks;
  spec.viewDistance = m.viewDistance;
  spec.light = skyLight(*spec.terrain);
  eng::ArenaMap& arena = buildArena(engine, ctx, root, spec).add<eng::ArenaMap>();
  addAtmosphere(root, *spec.terrain, spec.size);
  eng::GameObject& start = engine.create("StartPoint", &root);
  start.transform().localPosition = vec(m.start);
  start.transform().localRotation = yaw(m.startYaw);
  level.playerPosition = eng::Ref<game::SetPosition>(start.add<game::SetPosition>());

  eng::GameObject& enemies = engine.create("Enemies", &root);
  int n = 0;
  std::vector<eng::EnemyAI*> fighters;
  for (const content::EnemyPlacement& p : m.enemyPlacements) {
    eng::EnemyAI& ai = placeEnemy(ctx, enemies, ++n, p, m.difficulty, level);
    ai.arena = eng::Ref<eng::ArenaMap>(arena);
    fighters.push_back(&ai);
  }
  formSquads(fighters, m.difficulty.squad);
  return level;
}

}  // namespace scenes::gameplay
