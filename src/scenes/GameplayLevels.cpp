// The level templates of the mission scene, one per mission, from the
// missions content: the arena (ground, bounds, buildings, walls, cover), the
// start point and the enemies with their body parts, each enemy's death wired
// to its level.
#include <cctype>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "mission/LevelStarter.h"
#include "mission/SetPosition.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/HitZone.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

namespace {

glm::vec3 vec(const content::Vec3& v) { return {v[0], v[1], v[2]}; }

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

eng::GameObject& buildEnemy(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent, int number,
                            const content::EnemyPlacement& p, game::Level& level) {
  const content::EnemyKind& kind = ctx.content.missions.kind(p.kind);
  eng::GameObject& e = engine.create("Enemy_" + std::to_string(number), &parent);
  e.setTag("Enemy");
  e.setLayer(eng::layers::Enemy);
  e.transform().localPosition = vec(p.at);
  e.transform().localRotation = yaw(p.yaw);
  eng::EnemyHealth& health = e.add<eng::EnemyHealth>();
  health.hitPoints = kind.hitPoints;
  health.onDie.add(level, "EnemyDied");
  eng::EnemyAI& ai = e.add<eng::EnemyAI>();
  ai.sightRange = kind.sightRange;
  ai.fireInterval = kind.fireInterval;
  ai.hitChance = kind.hitChance;
  ai.damage = kind.damage;
  for (const content::Vec3& point : p.patrol) ai.patrolPoints.push_back(vec(point));
  addEnemySounds(ctx, kind, health, ai);
  eng::RadarBlip& blip = e.add<eng::RadarBlip>();
  blip.setEnabled(false);  // shown with the controls
  level.enemiesRadarBlips.emplace_back(&blip);

  addBodyParts(e, kind, health, ctx.models().soldier(p.kind), ctx.clips.sound("Hit.Head"));
  return e;
}

}  // namespace

void addEnemySounds(const SceneContext& ctx, const content::EnemyKind& kind, eng::EnemyHealth& health,
                    eng::EnemyAI& ai) {
  ai.shotSound = ctx.clips.sound(kind.shotSound);
  ai.missSound = ctx.clips.sound("Bullet.Whiz");
  health.hurtSound = ctx.clips.sound("Enemy.Hurt");
  health.deathSound = ctx.clips.sound("Enemy.Death");
  // The player of the head-shot sound (HitZone).
  health.object().add<eng::AudioSource>();
}

void addBodyParts(eng::GameObject& enemy, const content::EnemyKind& kind, eng::EnemyHealth& health,
                  const models::SoldierModel& body, const eng::ClipRef& headShot) {
  addFigure(enemy, body);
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

  ArenaSpec arena;
  arena.size = {m.arenaSize[0], m.arenaSize[1]};
  arena.terrain = &ctx.content.looks.terrain(m.terrain);
  arena.place = &ctx.content.looks.place(number == 0 ? 1 : number);
  arena.blocks = m.blocks;
  arena.viewDistance = m.viewDistance;
  arena.light = skyLight(*arena.terrain);
  buildArena(engine, ctx, root, arena);
  addAtmosphere(root, *arena.terrain, arena.size);
  eng::GameObject& start = engine.create("StartPoint", &root);
  start.transform().localPosition = vec(m.start);
  start.transform().localRotation = yaw(m.startYaw);
  level.playerPosition = eng::Ref<game::SetPosition>(start.add<game::SetPosition>());

  eng::GameObject& enemies = engine.create("Enemies", &root);
  int n = 0;
  for (const content::EnemyPlacement& p : m.enemyPlacements) buildEnemy(engine, ctx, enemies, ++n, p, level);
  return level;
}

}  // namespace scenes::gameplay
