// An enemy that fights: it sees, hears and is told, and acts on what it
// knows through a small state machine.
//
//  Idle        stands at its post or walks its patrol.
//  Suspicious  caught a glimpse or a far shot: turns to it, walks a few
//              steps that way, and calms down after a while; a glimpse
//              that lasts (or comes near) makes it engage.
//  Alert       knows of a threat it cannot see (it was hit, heard a shot
//              near by, saw a comrade fall, was called by its squad):
//              turns to it, takes cover and moves up on it from cover to
//              cover until it is near enough to go and look.
//  Engaging    has seen the player lately: fires bursts from cover (or
//              from where it stands), advances or flanks when it cannot
//              see them, and throws a grenade at a player who stays put
//              out of sight (kinds that carry them).
//  Searching   lost them for its whole memory: walks to where they were
//              last known and looks around there, and goes back to its
//              post when the search is over.
//
// Sight: within its range (shorter against a crouching or prone player),
// inside its field of view (wider once alerted, and all round near by),
// with nothing solid in the way. Hearing: a noise of the battlefield within
// its reach times the enemy's hearing; near shots alarm, far ones make it
// suspicious. Whatever alerts it is passed on to its squad.
//
// A shot is a ray from the muzzle: it hits with a chance that falls with
// distance and when the player crouches, lies down or moves; a missed shot
// goes wide (and whizzes past the player), and cover between stops either.
// A player who is not in play (ShooterPlayer::inPlay) is never noticed, so
// enemies hold their fire until the game hands the player control.
//
// It thinks every thinkInterval seconds (looking costs rays) and moves and
// turns every frame; everything random comes from the engine's generator,
// so a run repeats. Its body shows what it does through pose(): today's
// capsule bodies crouch by being squashed and flinch by leaning back on the
// enemy's transform; a skeleton can read the same values.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/ArenaMap.h"

namespace eng {

class ShooterPlayer;
struct DamageInfo;
struct Noise;

class EnemyAI : public Behaviour<EnemyAI> {
 public:
  enum class State { Idle, Suspicious, Alert, Engaging, Searching };
  enum class Tactics {
    Cover,  // takes cover, fires from it, flanks when it cannot see
    Hold,   // keeps its post (snipers): turns and fires, never walks off
    Rush,   // advances on the player, from cover to cover nearer them
  };

  struct Pose {
    State state = State::Idle;
    bool aiming = false;     // facing its target, weapon up
    bool firing = false;     // a shot left its muzzle this frame
    float crouch = 0.0f;     // 0 standing, 1 crouched
    float flinch = 0.0f;     // 1 just hit, back to 0 within a fifth of a second
    float deathFall = 0.0f;  // 0 alive, 1 lying on the ground (from EnemyHealth)
    float speed = 0.0f;      // how fast it walks or runs, units a second
  };

  // Senses.
  float sightRange = 45.0f;  // against a standing player in the open
  float fieldOfView = 120.0f;  // the whole cone, degrees
  float hearing = 1.0f;        // share of a noise's reach within which it is heard
  float eyeHeight = 1.6f;
  float thinkInterval = 0.2f;
  float noticeTime = 1.0f;     // seconds a far glimpse must last to be sure
  float memory = 6.0f;         // seconds out of sight before it searches
  float searchTime = 12.0f;
  float suspicionTime = 6.0f;
  float callDelay = 0.5f;      // seconds until its squad hears its call

  // Fighting.
  float reaction = 0.6f;       // seconds from seeing the player to the first shot
  float accuracy = 0.5f;       // chance to hit a still, standing player near by
  float accurateRange = 25.0f; // that chance halves at this distance
  float damage = 6.0f;
  int burst = 3;
  float shotInterval = 0.15f;  // between the shots of a burst
  float burstPause = 1.5f;
  float aimTolerance = 10.0f;  // degrees off the player at which it may fire
  float range = 150.0f;
  float shotReach = 30.0f;     // how far its shots are heard (by its comrades)
  int grenades = 0;
  float grenadeDamage = 80.0f;
  float grenadeRadius = 5.5f;
  Tactics tactics = Tactics::Cover;

  // Moving.
  float turnSpeed = 200.0f;  // degrees per second
  float walkSpeed = 1.5f;
  float runSpeed = 3.5f;
  std::vector<glm::vec3> patrolPoints;  // world points walked in turn while idle

  std::vector<Ref<EnemyAI>> squad;  // told when this one is alerted
  Ref<ArenaMap> arena;  // cover spots and ways around the blocks
  LayerMask sightBlockers = kSolidLayers;
  LayerMask shotMask = kDefaultRaycastLayers & ~(layerBit(layers::Enemy) | layerBit(layers::Projectile));
  Ref<ShooterPlayer> target;  // the player; found in the scene when empty
  ClipRef shotSound;  // heard from where the enemy stands
  ClipRef missSound;  // a shot that misses whizzes past the player
  ClipRef grenadeSound;  // the blast of its grenades

  State state() const { return state_; }
  Pose pose() const;
  bool seesTarget() const { return sees_; }
  // Where it believes the player is (feet), once it has learnt of them.
  glm::vec3 lastKnown() const { return lastKnown_; }
  // The cover spot it holds, if any.
  std::optional<std::size_t> coverSpot() const { return coverSpot_; }
  int shotsFired() const { return shots_; }
  int hits() const { return hits_; }
  int grenadesThrown() const { return grenadesThrown_; }

  // What happens to it.
  void takeHit(const DamageInfo& info);
  void seeComradeFall(glm::vec3 body, glm::vec3 from);
  void warn(glm::vec3 threat);  // a comrade's call

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void think(double now);
  void listen(double now);
  void changeState(State s, double now);
  void alertTo(glm::vec3 threat, double now, bool callSquad);
  void engage(double now);
  void callSquad(glm::vec3 threat);
  bool canSee(const ShooterPlayer& player) const;

  void act(double now, float dt);
  void actIdle(float dt);
  void actSuspicious(double now, float dt);
  void actFighting(double now, float dt);
  void actSearching(double now, float dt);
  void fightFromCover(double now, float dt, ShooterPlayer& player);
  void fightInTheOpen(double now, float dt, ShooterPlayer& player);
  void outOfSight(double now, float dt, ShooterPlayer& player);
  bool shoot(double now, ShooterPlayer& player);
  bool throwGrenade(double now, const ShooterPlayer& player);
  // A spot hidden from the threat; `nearerThan`: only one this near the threat (moving up on it).
  void seekCover(double now, std::optional<float> nearerThan = std::nullopt);
  void leaveCover();
  std::optional<glm::vec3> flankPoint() const;
  std::optional<glm::vec3> reachableToward(glm::vec3 goal) const;

  // Walks (or runs) straight towards `goal` by this frame's share; true on arrival.
  bool moveTo(glm::vec3 goal, float speed, float dt, bool faceTheWay);
  // The same along a way around the arena's blocks, planned when the goal
  // changes; true on arrival, and also when there is no way there.
  bool travel(glm::vec3 goal, float speed, float dt, bool faceTheWay);
  // Turns towards `point` by this frame's share; returns the angle left, degrees.
  float turnTowards(glm::vec3 point, float dt);
  void turnToYaw(float yaw, float dt);
  void applyPose(float dt);
  glm::vec3 here() const;
  glm::vec3 eye() const;
  glm::vec3 muzzle() const;

  State state_ = State::Idle;
  double stateSince_ = 0.0;
  double nextThink_ = 0.0;
  bool sees_ = false;
  double lastSeen_ = -1e9;
  glm::vec3 lastKnown_{0.0f};
  glm::vec3 interest_{0.0f};
  float noticed_ = 0.0f;
  std::uint64_t heardUpTo_ = 0;
  std::optional<double> warnAt_;
  glm::vec3 warnThreat_{0.0f};

  double readyAt_ = 0.0;     // no shot before this (reaction, flinch)
  double nextShotAt_ = 0.0;
  int burstLeft_ = 0;
  std::optional<std::size_t> coverSpot_;
  bool runningToCover_ = false;
  bool exposed_ = true;      // showing itself to fire (standing up, or at the peek place)
  double hideUntil_ = 0.0;
  double exposedUntil_ = 0.0;
  bool peekedInVain_ = false;
  double nextCoverLook_ = 0.0;
  std::optional<glm::vec3> goal_;
  std::vector<glm::vec2> route_;
  std::optional<glm::vec3> routeGoal_;
  double nextPlanAt_ = 0.0;
  double nextGrenadeAt_ = 0.0;
  double lookAroundAt_ = 0.0;
  double searchFrom_ = -1.0;  // when it reached the place searched
  float lookYaw_ = 0.0f;
  int lookSide_ = 1;

  glm::vec3 home_{0.0f};
  float homeYaw_ = 0.0f;
  std::size_t patrolIndex_ = 0;
  float yaw_ = 0.0f;
  float crouch_ = 0.0f;
  float crouchGoal_ = 0.0f;
  float flinch_ = 0.0f;
  float speed_ = 0.0f;
  bool aiming_ = false;
  std::uint64_t firedFrame_ = 0;
  bool bodyMoved_ = false;
  int shots_ = 0;
  int hits_ = 0;
  int grenadesThrown_ = 0;
};

}  // namespace eng
