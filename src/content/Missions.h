// The campaign's missions, numbered from 1: one source for the values that
// the briefing panel and the mission scene both use (the enemy total), and
// the mission scene's level set-up: radar range, sniper start, view
// distance, start point, music, the arena, its enemies and how hard they
// fight. Also the kinds of enemy. The weapons the player carries are in the
// weapon table (Armory.h).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

class Value;

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;
using Color = std::array<float, 4>;

// A solid block of the arena: a building, a wall, a piece of cover.
struct ArenaBlock {
  std::string kind;  // "building", "wall", "cover" or "tower"
  Vec3 at{};         // centre of its base
  Vec3 size{};
  float yaw = 0;     // degrees about the vertical
};

struct EnemyPlacement {
  std::string kind;  // names an EnemyKind
  Vec3 at{};         // where it stands
  float yaw = 0;     // which way it faces, degrees (0 faces +z)
  std::vector<Vec3> patrol;  // points it walks in turn, empty to stand
};

// How hard a mission's enemies fight, over what their kinds bring: factors
// on the kinds' figures, so that the campaign can start forgiving and end hard.
struct Difficulty {
  float accuracy = 1;    // on the hit chance
  float damage = 1;      // on the damage of a hit
  float sight = 1;       // on the sight range
  float reaction = 1;    // on the time to the first shot (more is slower)
  float squad = 18;      // enemies this near one another alert each other
  bool grenades = true;  // the kinds that carry grenades may throw them
};

struct Mission {
  int enemies = 0;  // the enemy total: the mission completes when this many are killed
  float radarRange = 50;
  bool sniper = false;
  float viewDistance = 120;
  std::string music;
  Vec3 start{};
  float startYaw = 0;
  Vec2 arenaSize{};   // x and z extent of the ground
  Color ground{};
  std::string terrain;  // what the ground is: "snow", "grass", "mud", "gravel" or "concrete"
  std::vector<ArenaBlock> blocks;
  std::vector<EnemyPlacement> enemyPlacements;
  Difficulty difficulty;
};

// A body part of an enemy kind: a sphere (height 0) or an upright capsule.
struct BodyPart {
  std::string part;
  Vec3 at{};  // centre, from the enemy's feet
  float radius = 0.2f;
  float height = 0;
  float multiplier = 1;
  bool head = false;
};

// How a kind of enemy sees, hears and fights (see eng::EnemyAI).
struct EnemyKind {
  std::string name;
  float hitPoints = 100;
  float sightRange = 45;      // metres, against a standing player in the open
  float fieldOfView = 120;    // degrees
  float hearing = 1;          // share of a noise's reach
  float reaction = 0.6f;      // seconds from seeing the player to the first shot
  float accuracy = 0.5f;      // hit chance against a still, standing player near by
  float accurateRange = 25;   // metres at which that chance has halved
  float damage = 6;
  int burst = 3;              // shots in a burst
  float shotInterval = 0.15f; // seconds between them
  float burstPause = 1.5f;    // seconds between bursts
  std::string tactics = "cover";  // "cover", "hold" or "rush"
  int grenades = 0;
  std::string shotSound;  // names a sound of sounds.json
  std::vector<BodyPart> zones;
};

struct Missions {
  std::vector<Mission> list;  // list[0] is mission 1
  std::vector<EnemyKind> enemyKinds;
  // Mission `number` (1-based); numbers outside the campaign give the nearest mission.
  const Mission& mission(int number) const;
  // The enemy kind of that name; the first kind for an unknown name.
  const EnemyKind& kind(const std::string& name) const;
};

Missions readMissions(const Value& root);
// One block: {"kind", "at": [3], "size": [3], "yaw"}.
ArenaBlock readArenaBlock(const Value& v);

}  // namespace content
