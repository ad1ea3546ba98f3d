// Sections: set-up; thinking (senses and the state machine); acting by
// state; fighting (cover, shots, grenades, flanking); moving and the body.
#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Battlefield.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/FightEffects.h"
#include "platform/shooter/Grenades.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

namespace {

// 64-bit FNV-1a of a name.
std::uint64_t nameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}
constexpr float kNearAwareness = 4.0f;   // this near it notices the player whichever way it faces
constexpr float kAlertView = 220.0f;     // the field of view of an alerted enemy, looking about
constexpr float kAlertSight = 1.2f;      // an alerted enemy looks harder
// Eye height, muzzle height and the body's y scale all shrink by this one factor, so they stay in
// step; at full crouch each is 60 percent of its standing value.
constexpr float kCrouchSquash = 0.4f;    // a crouched capsule body is this much shorter
constexpr float kFlinchLean = 10.0f;     // degrees
constexpr double kFlinchDelay = 0.25;    // a hit puts its aim off by this long
constexpr double kPeekTime = 2.5;        // longest it shows itself at cover without a shot
constexpr double kCoverRetry = 3.0;
constexpr double kPlanInterval = 3.0;    // between two plans to flank or advance
constexpr double kLookAround = 1.6;
constexpr float kRushStop = 12.0f;       // a rushing enemy stops advancing this near
constexpr float kMoveUp = 10.0f;         // an alerted enemy moves up on the threat by about this much
constexpr float kCloseIn = 22.0f;        // and this near goes to look for it

// Yaw 0 looks along +z and 90 along +x, which is why directions are rebuilt from it as (sin, 0,
// cos).
float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
// Brings an angle into -180 up to but not including 180, so differences of yaws take the shorter
// way round: 270 becomes -90 and -190 becomes 170.
float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(flat(a - b)); }

// Scales the distance at which the player is noticed: a sight range of 40 shrinks to 24 for a
// crouching player and 14 for a prone one.
float postureSight(const ShooterPlayer& p) {
  switch (p.posture()) {
    case Posture::Standing: return 1.0f;
    case Posture::Crouching: return 0.6f;
    case Posture::Prone: return 0.35f;
  }
  return 1.0f;
}
float postureAim(const ShooterPlayer& p) {
  switch (p.posture()) {
    case Posture::Standing: return 1.0f;
    case Posture::Crouching: return 0.7f;
    case Posture::Prone: return 0.45f;
  }
  return 1.0f;
}

// Searching is not calm, so a searching enemy keeps its wider and longer sight; callers that also
// want it to react to alarms test for it separately.
bool calm(EnemyAI::State s) { return s == EnemyAI::State::Idle || s == EnemyAI::State::Suspicious; }

}  // namespace

// --- set-up --------------------------------------------------------------------

void EnemyAI::start() {
  if (!target) target = Ref<ShooterPlayer>(engine().findObjectOfType<ShooterPlayer>(true));
  home_ = here();
  homeYaw_ = yawOf(transform().forward());
  yaw_ = homeYaw_;
  // Noises made before it started are skipped, so an enemy that joins late does not react to old
  // shots.
  heardUpTo_ = Battlefield::of(engine()).lastNoise();
  // Spread the looks of a level's enemies over the interval, the same way every run
  // and in every build (std::hash differs between standard libraries).
  const double share = static_cast<double>(nameHash(object().name()) % 1000) / 1000.0;
  // A hash ending in 250 puts the first look a quarter of an interval from now; without the spread
  // all enemies would cast their sight rays in the same frame.
  nextThink_ = engine().time().time + thinkInterval * share;
}

void EnemyAI::onEnable() { Battlefield::of(engine()).add(*this); }

void EnemyAI::onDisable() {
  // Uses find because of would install a battlefield just to remove an enemy from it. Leaving
  // cover then frees the spot for others.
  if (Battlefield* b = engine().find<Battlefield>()) b->remove(*this);
  leaveCover();
}

EnemyAI::Pose EnemyAI::pose() const {
  Pose p;
  p.state = state_;
  p.aiming = aiming_;
  // Frame 0 stands for no shot yet, so the flag is true only during the very frame of a shot.
  p.firing = firedFrame_ != 0 && firedFrame_ == engine().time().frameCount;
  p.crouch = crouch_;
  p.flinch = flinch_;
  p.speed = speed_;
  if (const EnemyHealth* h = object().get<EnemyHealth>()) p.deathFall = h->deathFall();
  return p;
}

glm::vec3 EnemyAI::here() const { return transform().position(); }

glm::vec3 EnemyAI::eye() const { return here() + kUp * (eyeHeight * (1.0f - kCrouchSquash * crouch_)); }

glm::vec3 EnemyAI::muzzle() const {
  const glm::vec3 forward(std::sin(glm::radians(yaw_)), 0.0f, std::cos(glm::radians(yaw_)));
  return here() + kUp * ((eyeHeight - 0.2f) * (1.0f - kCrouchSquash * crouch_)) + forward * 0.55f;
}

// Decisions are made once per think interval, while movement runs every frame on the latest ones.
// The pose comes last because acting sets the yaw and the crouch goal it applies.
void EnemyAI::update() {
  const double now = engine().time().time;
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (dt <= 0) return;
  if (!target) return;
  if (now + kTimeEpsilon >= nextThink_) {
    // Counted from now rather than from the missed moment, so one long frame leads to one thought
    // and not to a burst of them.
    nextThink_ = now + thinkInterval;
    think(now);
  }
  act(now, dt);
  applyPose(dt);
}

// --- thinking ------------------------------------------------------------------

bool EnemyAI::canSee(const ShooterPlayer& player) const {
  // A player not yet in play is no target: enemies neither turn to them nor fire.
  if (!player.inPlay || player.dead() || !player.object().activeInHierarchy()) return false;
  const glm::vec3 from = eye();
  const glm::vec3 head = player.eyePosition();
  const glm::vec3 to = head - from;
  const float distance = glm::length(to);
  // Posture and alertness multiply: a range of 40 against a crouching player is 24, or 28.8 once
  // alerted.
  float reach = sightRange * postureSight(player);
  if (!calm(state_)) reach *= kAlertSight;
  if (distance > reach) return false;
  // Closer than this only the angle test is skipped; a wall still hides the player, since the rays
  // below are cast all the same.
  if (distance > kNearAwareness) {
    const float view = calm(state_) ? fieldOfView : std::max(fieldOfView, kAlertView);
    const float off = std::abs(wrap180(yawOf(to) - yaw_));
    if (off > view * 0.5f) return false;
  }
  // Nothing solid before the point, or only the player's own body.
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  auto clear = [&](glm::vec3 point) {
    const glm::vec3 d = point - from;
    const float length = glm::length(d);
    RaycastHit hit;
    if (length < 1e-4f || !world.raycast(Ray{from, d / length}, hit, length, sightBlockers)) return true;
    const GameObject* o = hit.object();
    // The points lie within the player's body, so its own collider may be struck first; that
    // counts as seen, while a hit on another object blocks the view.
    return o && o->getInParent<ShooterPlayer>() == &player;
  };
  // One visible point is enough, so a player with only the head above cover can be seen.
  return clear(head) || clear(player.chestPosition());
}

// Goes through the noises made since the last call, so each is handled once. One out of reach is
// dropped for good, as the serial moves past it either way.
void EnemyAI::listen(double now) {
  const Battlefield& field = Battlefield::of(engine());
  const glm::vec3 ear = eye();
  field.noisesAfter(heardUpTo_, [&](const Noise& n) {
    const float reach = n.reach * hearing;
    const float distance = glm::length(n.at - ear);
    if (distance > reach) return;
    if (!n.byPlayer) {
      // A comrade firing: it knows where at.
      if (calm(state_) || state_ == State::Searching) alertTo(n.aimedAt, now, false);
      return;
    }
    // With a reach of 50 and hearing 1, a shot within 25 raises the alarm, while one between 25
    // and 50 only makes an idle enemy suspicious.
    const bool near = n.kind == Noise::Kind::Explosion || distance <= reach * 0.5f;
    if (near) {
      // Here sees_ still holds the previous look's result. A player in view keeps its exact
      // position, which a noise must not overwrite; the noise's height is replaced by the enemy's
      // own.
      if (!sees_) lastKnown_ = flat(n.at) + kUp * here().y;
      if (calm(state_) || state_ == State::Searching) alertTo(n.at, now, true);
    } else if (state_ == State::Idle) {
      interest_ = n.at;
      changeState(State::Suspicious, now);
    }
  });
  heardUpTo_ = field.lastNoise();
}

// Alarms come before sight on purpose: a noise or warning can change the state first, so canSee
// already uses the wider alerted view and the switch can engage within the same thought.
void EnemyAI::think(double now) {
  listen(now);
  if (warnAt_ && now + kTimeEpsilon >= *warnAt_) {
    warnAt_.reset();
    if (calm(state_) || state_ == State::Searching) alertTo(warnThreat_, now, false);
  }
  ShooterPlayer* player = target.get();
  sees_ = player && canSee(*player);
  if (sees_) {
    lastSeen_ = now;
    lastKnown_ = player->transform().position();
  }
  switch (state_) {
    case State::Idle:
    case State::Suspicious:
      if (sees_) {
        const float distance = glm::length(player->eyePosition() - eye());
        // Each look with the player in view adds a whole interval, so a notice time of 1 s at 0.2
        // s intervals takes five looks. Losing sight does not clear the sum; returning to Idle
        // does.
        noticed_ += thinkInterval;
        // Within half the posture's sight distance there is no doubt left, and the enemy engages
        // on the first look.
        if (distance <= sightRange * postureSight(*player) * 0.5f || noticed_ >= noticeTime) {
          engage(now);
        } else if (state_ == State::Idle) {
          interest_ = player->transform().position();
          changeState(State::Suspicious, now);
        } else {
          interest_ = player->transform().position();
        }
      } else if (state_ == State::Suspicious && now - stateSince_ > suspicionTime) {
        changeState(State::Idle, now);
      }
      break;
    case State::Alert:
      if (sees_) {
        engage(now);
      } else if (now - stateSince_ > memory) {
        changeState(State::Searching, now);
      }
      break;
    case State::Engaging:
      if (!sees_ && now - lastSeen_ > memory) changeState(State::Searching, now);
      break;
    case State::Searching:
      // The search lasts its time from when it got there (or gave up the way).
      if (sees_) {
        engage(now);
      } else if (searchFrom_ >= 0.0 && now - searchFrom_ > searchTime) {
        changeState(State::Idle, now);
      }
      break;
  }
}

void EnemyAI::changeState(State s, double now) {
  // Repeating the current state changes nothing, so its timers run on and its goal is kept.
  if (s == state_) return;
  const State was = state_;
  state_ = s;
  stateSince_ = now;
  goal_.reset();
  nextPlanAt_ = now;
  if (s == State::Idle) noticed_ = 0.0f;
  // Cover is kept when an alert turns into an engagement; only these two states give the spot back
  // to the others.
  if (s == State::Idle || s == State::Searching) leaveCover();
  if (s == State::Searching) {
    lookAroundAt_ = 0.0;
    // A negative value means it is still on its way; actSearching puts in the time once the way is
    // over, and only then can the search run out.
    searchFrom_ = -1.0;
    goal_ = lastKnown_;
  }
  if (s == State::Suspicious && was == State::Idle) {
    // A few steps towards what caught its eye, once it has looked a moment.
    if (tactics != Tactics::Hold) {
      const glm::vec3 to = flat(interest_ - here());
      const float distance = glm::length(to);
      // Goes at most 6 units and stops 3 short: something 8 away gives 5 steps, something 20 away
      // gives 6. The goal stays unset when no straight way is clear.
      if (distance > 4.0f) goal_ = reachableToward(here() + to / distance * std::min(6.0f, distance - 3.0f));
    }
  }
}

void EnemyAI::alertTo(glm::vec3 threat, double now, bool call) {
  if (!sees_) lastKnown_ = flat(threat) + kUp * here().y;
  if (calm(state_) || state_ == State::Searching) {
    changeState(State::Alert, now);
    // Taking the later time means a fresh alarm cannot shorten a delay already running, such as
    // one from a hit.
    readyAt_ = std::max(readyAt_, now + reaction);
  }
  // Callers pass false for news that came from a comrade, so a warning is not echoed round the
  // squad without end.
  if (call) callSquad(threat);
}

void EnemyAI::engage(double now) {
  // Read before changeState, after which the state would be Engaging and the squad would not be
  // called.
  const bool wasCalm = calm(state_) || state_ == State::Searching;
  if (state_ != State::Engaging) {
    changeState(State::Engaging, now);
    // An enemy already alerted reacts in half the time: 0.3 s instead of 0.6 s for a reaction of
    // 0.6.
    readyAt_ = std::max(readyAt_, now + reaction * (wasCalm ? 1.0f : 0.5f));
    nextShotAt_ = std::max(nextShotAt_, readyAt_);
  }
  if (wasCalm) callSquad(lastKnown_);
}

void EnemyAI::callSquad(glm::vec3 threat) {
  for (const Ref<EnemyAI>& mate : squad)
    if (EnemyAI* m = mate.get(); m && m != this && m->isActiveAndEnabled()) m->warn(threat);
}

void EnemyAI::warn(glm::vec3 threat) {
  if (!calm(state_) && state_ != State::Searching) return;
  // While one warning is pending, further ones are dropped, so repeated calls cannot keep pushing
  // the delay back. think delivers it once its time has come.
  if (warnAt_) return;
  warnAt_ = engine().time().time + callDelay;
  warnThreat_ = threat;
}

void EnemyAI::takeHit(const DamageInfo& info) {
  const double now = engine().time().time;
  flinch_ = 1.0f;
  readyAt_ = std::max(readyAt_, now + kFlinchDelay);
  nextShotAt_ = std::max(nextShotAt_, readyAt_);
  // alertTo does the same for the other states; an engaged enemy skips that call and needs its
  // guess of the shooter's place from here.
  if (!sees_) lastKnown_ = flat(info.origin) + kUp * here().y;
  if (state_ != State::Engaging) {
    alertTo(info.origin, now, true);
  } else {
    callSquad(info.origin);
  }
  // Caught in the open: look for cover at once.
  if (!coverSpot_ && tactics != Tactics::Hold) nextCoverLook_ = now;
}

// Which way the enemy faces does not matter here, only distance and a clear line to the body. It
// is then alerted to where the shot came from, not to where the comrade lies.
void EnemyAI::seeComradeFall(glm::vec3 body, glm::vec3 from) {
  if (!isActiveAndEnabled() || !calm(state_)) return;
  if (object().get<EnemyHealth>() && object().get<EnemyHealth>()->dead()) return;
  const glm::vec3 e = eye();
  if (glm::length(body - e) > sightRange) return;
  if (!lineClear(PhysicsWorld::of(engine()), e, body, sightBlockers)) return;
  alertTo(from, engine().time().time, true);
}

// --- acting by state -------------------------------------------------------------

void EnemyAI::act(double now, float dt) {
  // Cleared every frame, so both are true to this frame alone: moveTo sets the speed and the
  // fighting steps set the aim, for pose and shoot to read.
  speed_ = 0.0f;
  aiming_ = false;
  switch (state_) {
    case State::Idle: actIdle(dt); break;
    case State::Suspicious: actSuspicious(now, dt); break;
    case State::Alert:
    case State::Engaging: actFighting(now, dt); break;
    case State::Searching: actSearching(now, dt); break;
  }
}

void EnemyAI::actIdle(float dt) {
  crouchGoal_ = 0.0f;
  if (!patrolPoints.empty()) {
    // The remainder keeps the index valid if the list of points has become shorter.
    const glm::vec3 goal = patrolPoints[patrolIndex_ % patrolPoints.size()];
    if (moveTo(goal, walkSpeed, dt, true)) patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
    return;
  }
  // Back to its post after a search, and facing the way it kept watch.
  if (flatDistance(here(), home_) > 0.3f) {
    travel(home_, walkSpeed, dt, true);
    return;
  }
  turnToYaw(homeYaw_, dt);
}

void EnemyAI::actSuspicious(double now, float dt) {
  crouchGoal_ = 0.0f;
  turnTowards(interest_, dt);
  if (goal_ && now - stateSince_ > 1.5) {
    if (travel(*goal_, walkSpeed, dt, false)) goal_.reset();
  }
}

void EnemyAI::actFighting(double now, float dt) {
  ShooterPlayer* player = target.get();
  if (!player) return;
  if (tactics != Tactics::Hold && !coverSpot_ && arena && now + kTimeEpsilon >= nextCoverLook_) seekCover(now);

  if (coverSpot_) {
    if (runningToCover_) {
      // While running it neither aims nor fires; the first peek comes 0.4 s after arrival.
      crouchGoal_ = 0.0f;
      if (travel(arena->spots()[*coverSpot_].at, runSpeed, dt, true)) {
        runningToCover_ = false;
        exposed_ = false;
        hideUntil_ = now + 0.4;
      }
      return;
    }
    fightFromCover(now, dt, *player);
    return;
  }
  if (goal_) {
    // Flanking or advancing; a rushing enemy fires as it goes.
    crouchGoal_ = 0.0f;
    if (sees_ && tactics == Tactics::Rush) {
      const float off = turnTowards(player->transform().position(), dt);
      // Moves before firing, so that shoot finds the walking speed and lowers the chance to hit.
      if (travel(*goal_, walkSpeed, dt, false)) goal_.reset();
      aiming_ = std::abs(off) <= aimTolerance;
      if (aiming_) shoot(now, *player);
      return;
    }
    if (travel(*goal_, runSpeed, dt, true)) {
      goal_.reset();
      nextCoverLook_ = now;  // arrived: take cover again from here
    }
    return;
  }
  fightInTheOpen(now, dt, *player);
}

// Alternates between hiding until hideUntil_ and showing itself. A showing ends when its burst is
// out, or at exposedUntil_ if it finds no target.
void EnemyAI::fightFromCover(double now, float dt, ShooterPlayer& player) {
  const CoverSpot& spot = arena->spots()[*coverSpot_];
  if (!exposed_ && now + kTimeEpsilon >= hideUntil_) {
    exposed_ = true;
    exposedUntil_ = now + kPeekTime;
  }
  if (spot.low) {
    crouchGoal_ = exposed_ ? 0.0f : 1.0f;
    moveTo(spot.at, walkSpeed, dt, false);
  } else {
    crouchGoal_ = 0.0f;
    // Steps between the hiding place and the corner without turning into the walk, so the enemy
    // stays faced towards the threat.
    moveTo(exposed_ ? spot.peek : spot.at, runSpeed, dt, false);
  }
  const glm::vec3 facing = sees_ ? player.transform().position() : lastKnown_;
  const float off = turnTowards(facing, dt);
  if (!exposed_) return;
  // Firing waits until the body has almost risen, or stands within 0.3 of the corner; before that
  // the block could still be in the way.
  const bool inPlace = spot.low ? crouch_ < 0.3f : flatDistance(here(), spot.peek) < 0.3f;
  if (sees_ && inPlace) {
    aiming_ = std::abs(off) <= aimTolerance;
    peekedInVain_ = false;
    // shoot returns true only when a shot left the barrel, and a burst count of 0 then means it
    // was the last one.
    if (aiming_ && shoot(now, player) && burstLeft_ == 0) {
      // The burst is out: down again until the next one.
      exposed_ = false;
      hideUntil_ = now + burstPause * engine().random().range(0.8f, 1.2f);
    }
    return;
  }
  if (now + kTimeEpsilon >= exposedUntil_) {
    exposed_ = false;
    hideUntil_ = now + 1.0;
    // Records that this showing ended without sight of the player, which outOfSight requires
    // before it moves the enemy elsewhere.
    peekedInVain_ = !sees_;
  }
  if (!sees_) outOfSight(now, dt, player);
}

void EnemyAI::fightInTheOpen(double now, float dt, ShooterPlayer& player) {
  crouchGoal_ = 0.0f;
  if (!sees_) {
    turnTowards(lastKnown_, dt);
    peekedInVain_ = true;
    outOfSight(now, dt, player);
    return;
  }
  const float off = turnTowards(player.transform().position(), dt);
  aiming_ = std::abs(off) <= aimTolerance;
  if (aiming_) shoot(now, player);
  // A rushing enemy closes in on a player it sees.
  if (tactics == Tactics::Rush && now + kTimeEpsilon >= nextPlanAt_ &&
      flatDistance(here(), player.transform().position()) > kRushStop) {
    nextPlanAt_ = now + kPlanInterval;
    // Covers 40 percent of the distance at a time: from 20 away it walks 8 and then looks again
    // from 12.
    goal_ = here() + flat(player.transform().position() - here()) * 0.4f;
  }
}

void EnemyAI::outOfSight(double now, float /*dt*/, ShooterPlayer& player) {
  if (state_ == State::Alert) {
    // Told of a threat it has not seen: it moves up on it from cover to
    // cover, and once near goes to look.
    if (tactics == Tactics::Hold || !peekedInVain_ || now < nextPlanAt_) return;
    nextPlanAt_ = now + kPlanInterval;
    peekedInVain_ = false;
    const float distance = flatDistance(here(), lastKnown_);
    if (distance < kCloseIn) {
      changeState(State::Searching, now);
      return;
    }
    // The old spot must go first: seekCover leaves coverSpot_ as it is when it finds nothing, and
    // the test after it would take the old spot for a new one.
    leaveCover();
    // From 40 away only spots within 30 of the threat will do; if there are none, the enemy walks
    // 10 units straight towards it.
    seekCover(now, distance - kMoveUp);
    if (!coverSpot_) goal_ = here() + flat(lastKnown_ - here()) * (kMoveUp / distance);
    return;
  }
  if (state_ != State::Engaging) return;
  if (throwGrenade(now, player)) return;
  if (tactics == Tactics::Hold || !peekedInVain_ || now - lastSeen_ < 2.5 || now < nextPlanAt_) return;
  nextPlanAt_ = now + kPlanInterval;
  if (std::optional<glm::vec3> p = flankPoint()) {
    leaveCover();
    goal_ = p;
    // Holds off the cover search in actFighting, which runs before the goal is followed and would
    // clear it on finding a spot.
    nextCoverLook_ = now + kPlanInterval;
  }
}

void EnemyAI::actSearching(double now, float dt) {
  crouchGoal_ = 0.0f;
  if (goal_) {
    // The time limit ends a walk that does not arrive, so the search can still begin and run out.
    if (travel(*goal_, walkSpeed * 1.3f, dt, true) || now - stateSince_ > 30.0) {
      goal_.reset();
      lookYaw_ = yaw_;
      searchFrom_ = now;
    }
    return;
  }
  if (searchFrom_ < 0.0) searchFrom_ = now;
  if (now + kTimeEpsilon >= lookAroundAt_) {
    lookAroundAt_ = now + kLookAround;
    // The side flips each time and the new yaw counts from the current one, so the gaze swings to
    // and fro instead of circling.
    lookSide_ = -lookSide_;
    lookYaw_ = yaw_ + 70.0f * static_cast<float>(lookSide_);
  }
  turnToYaw(lookYaw_, dt);
}

// --- fighting ------------------------------------------------------------------

void EnemyAI::seekCover(double now, std::optional<float> nearerThan) {
  // Set before the search, so a failed one also waits before the next and does not spend rays
  // every frame.
  nextCoverLook_ = now + kCoverRetry;
  ArenaMap* map = arena.get();
  if (!map) return;
  CoverQuery q;
  q.from = here();
  // The last known place is at ground level, so an eye 1.5 above it is assumed; a player in view
  // gives the real eye position.
  q.threat = lastKnown_ + kUp * 1.5f;
  if (const ShooterPlayer* p = target.get(); p && sees_) q.threat = p->eyePosition();
  q.advance = tactics == Tactics::Rush || nearerThan.has_value();
  q.nearerThan = nearerThan;
  q.holder = this;
  if (std::optional<std::size_t> spot = map->choose(q)) {
    map->take(*spot, this);
    coverSpot_ = spot;
    runningToCover_ = true;
    goal_.reset();
    exposed_ = false;
  }
}

void EnemyAI::leaveCover() {
  if (coverSpot_)
    if (ArenaMap* map = arena.get()) map->release(this);
  coverSpot_.reset();
  runningToCover_ = false;
  exposed_ = true;
}

bool EnemyAI::shoot(double now, ShooterPlayer& player) {
  if (now + kTimeEpsilon < readyAt_ || now + kTimeEpsilon < nextShotAt_) return false;
  if (!player.inPlay || player.dead() || !player.object().activeInHierarchy()) return false;
  // A burst of 3 counts down 2, 1, 0: the first two shots are followed by the short interval, the
  // third by the pause. A burst setting below 1 still fires single shots.
  if (burstLeft_ <= 0) burstLeft_ = std::max(1, burst);
  --burstLeft_;
  nextShotAt_ = now + (burstLeft_ > 0 ? shotInterval : burstPause * engine().random().range(0.8f, 1.2f));
  ++shots_;
  firedFrame_ = engine().time().frameCount;
  player.noteShotAt();

  const glm::vec3 from = muzzle();
  const glm::vec3 chest = player.chestPosition();
  const float distance = glm::length(chest - from);
  // At accurateRange the chance is halved, at twice that distance it falls to a fifth.
  const float falloff = 1.0f / (1.0f + (distance / accurateRange) * (distance / accurateRange));
  const float motion = 1.0f / (1.0f + glm::length(player.velocity()) / 6.0f);
  const float steady = (speed_ > 0.1f ? 0.6f : 1.0f) * (flinch_ > 0.3f ? 0.5f : 1.0f);
  // An accuracy of 0.8 at accurateRange against a still, crouching player gives 0.8 * 0.5 * 0.7 =
  // 0.28 for a steady shooter.
  const float chance = accuracy * falloff * postureAim(player) * motion * steady;
  Random& random = engine().random();
  glm::vec3 aim = chest;
  // The roll only picks the aim point. The ray below decides what is struck, so a wall stops a
  // well-aimed shot.
  if (random.value() >= chance) {
    // Wide: past the body on one side, high or low.
    glm::vec3 across = glm::cross(kUp, flat(chest - from));
    // Straight above or below the player there is no sideways direction to normalise, so a fixed
    // one stands in.
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : glm::vec3(1, 0, 0);
    const float side = random.value() < 0.5f ? -1.0f : 1.0f;
    aim += across * (side * random.range(0.75f, 1.5f)) + kUp * random.range(-0.5f, 0.6f);
  }
  const glm::vec3 dir = glm::normalize(aim - from);
  RaycastHit hit;
  FightEffects* effects = Battlefield::of(engine()).effects();
  bool struckPlayer = false;
  if (PhysicsWorld::of(engine()).raycast(Ray{from, dir}, hit, range, shotMask)) {
    bool body = false;
    if (GameObject* o = hit.object()) {
      DamageInfo info;
      info.amount = damage;
      info.origin = from;
      info.kind = DamageKind::Shot;
      const HitOutcome outcome = applyDamageTo(*o, info);
      body = outcome.target == HitOutcome::Target::Player;
      if (body) ++hits_;
      struckPlayer = body;
    }
    if (effects)
      effects->shot(from, hit.point, body ? FightEffects::Struck::Body : FightEffects::Struck::Surface, hit.normal,
                    false);
  } else if (effects) {
    effects->shot(from, from + dir * std::min(range, distance + 25.0f), FightEffects::Struck::Nothing, dir, false);
  }
  AudioSystem* audio = engine().find<AudioSystem>();
  if (audio && shotSound) audio->playAt(shotSound, from);
  if (audio && missSound && !struckPlayer) audio->playAt(missSound, player.eyePosition(), 0.8f);
  Noise noise;
  noise.kind = Noise::Kind::Shot;
  noise.at = from;
  noise.reach = shotReach;
  noise.byPlayer = false;
  // Comrades who hear this shot are alerted to this place rather than to the shooter.
  noise.aimedAt = lastKnown_;
  Battlefield::of(engine()).makeNoise(noise);
  return true;
}

bool EnemyAI::throwGrenade(double now, const ShooterPlayer& player) {
  if (grenades <= 0 || now < nextGrenadeAt_ || now - lastSeen_ < 2.0) return false;
  // Only at a player who stayed where it was last seen.
  if (flatDistance(player.transform().position(), lastKnown_) > 3.0f) return false;
  const glm::vec3 from = eye() + glm::vec3(std::sin(glm::radians(yaw_)), 0.0f, std::cos(glm::radians(yaw_))) * 0.6f;
  const glm::vec3 to = lastKnown_;
  const float d = flatDistance(from, to);
  if (d < 8.0f || d > 28.0f) return false;
  // Set before the speed is worked out, so a throw given up below also waits 8 s for its next try.
  nextGrenadeAt_ = now + 8.0;
  // The launch speed at 40 degrees that lands it there.
  const float angle = glm::radians(40.0f);
  const float h = to.y - from.y;
  const float g = 9.81f;
  // Solves h = d tan a - g d² / (2 v² cos² a) for v. On level ground at d = 20 the denominator is
  // about 19.7 and the speed about 14.1.
  const float denominator = 2.0f * std::cos(angle) * std::cos(angle) * (d * std::tan(angle) - h);
  // Zero or less means the target lies on or above the 40 degree line, which no speed can reach,
  // and the root would have no real value.
  if (denominator <= 0.0f) return false;
  const float speed = std::sqrt(g * d * d / denominator);
  const glm::vec3 across = glm::normalize(flat(to - from));
  GrenadeSpec spec;
  spec.from = from;
  spec.velocity = across * (speed * std::cos(angle)) + kUp * (speed * std::sin(angle));
  spec.fuseTime = 2.2f;
  spec.radius = grenadeRadius;
  spec.damage = grenadeDamage;
  spec.hurtsEnemies = false;
  spec.sound = grenadeSound;
  spawnGrenade(engine(), spec);
  --grenades;
  ++grenadesThrown_;
  return true;
}

std::optional<glm::vec3> EnemyAI::flankPoint() const {
  const glm::vec3 from = here();
  const glm::vec3 away = flat(from - lastKnown_);
  const float distance = glm::length(away);
  if (distance < 1e-3f) return std::nullopt;
  // Stays at 80 percent of the present distance within limits: 15 away gives 12, 30 away gives 20,
  // 5 away gives 8.
  const float radius = std::clamp(distance * 0.8f, 8.0f, 20.0f);
  const float base = yawOf(away);
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  const glm::vec3 look = lastKnown_ + kUp * 1.4f;
  // Degrees round the last known place, counted from the enemy's own bearing and tried in this
  // order: a flanker tries the wide angles first, a rusher the direct one. The counts chosen below
  // must match these lists.
  static constexpr float kFlank[] = {50.0f, -50.0f, 25.0f, -25.0f, 0.0f};
  static constexpr float kAdvance[] = {0.0f, 30.0f, -30.0f};
  const float* angles = tactics == Tactics::Rush ? kAdvance : kFlank;
  const int count = tactics == Tactics::Rush ? 3 : 5;
  for (int i = 0; i < count; ++i) {
    const float a = glm::radians(base + angles[i]);
    const glm::vec3 p = lastKnown_ + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * radius;
    const glm::vec3 ground(p.x, from.y, p.z);
    if (!lineClear(world, ground + kUp * eyeHeight, look, sightBlockers)) continue;
    ArenaMap* map = arena.get();
    const std::optional<float> way = walkClear(world, from, ground)
                                         ? std::optional<float>(flatDistance(from, ground))
                                         : (map ? map->pathLength(from, ground) : std::nullopt);
    // The way round may be long but not endless: for a point 10 away in a straight line it must
    // stay under 30.
    if (way && *way < 2.5f * flatDistance(from, ground) + 5.0f) return ground;
  }
  // With no angle suitable it goes halfway to the last known place, so the result is empty only
  // when it already stands there.
  return from + (lastKnown_ - from) * 0.5f;
}

std::optional<glm::vec3> EnemyAI::reachableToward(glm::vec3 goal) const {
  const glm::vec3 from = here();
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  // Shortens the walk until it is clear: a goal 6 away is tried at 6, 4.2, 2.7 and 1.5. Anything
  // under 0.5 is not worth walking.
  for (const float share : {1.0f, 0.7f, 0.45f, 0.25f}) {
    glm::vec3 p = from + (goal - from) * share;
    p.y = from.y;
    if (flatDistance(p, from) < 0.5f) break;
    if (walkClear(world, from, p)) return p;
  }
  return std::nullopt;
}

// --- moving and the body -------------------------------------------------------

bool EnemyAI::travel(glm::vec3 goal, float speed, float dt, bool faceTheWay) {
  const glm::vec3 at = here();
  // The route is kept while the goal stays within 0.3 of the one it was made for, so callers can
  // pass their goal every frame without a new path search each time.
  if (!routeGoal_ || flatDistance(*routeGoal_, goal) > 0.3f) {
    routeGoal_ = goal;
    route_.clear();
    if (walkClear(PhysicsWorld::of(engine()), at, goal)) {
      route_.emplace_back(goal.x, goal.z);
    } else if (ArenaMap* map = arena.get()) {
      route_ = map->path(at, goal);
    }
  }
  if (route_.empty()) return true;  // no way there: stay
  while (route_.size() > 1 && glm::length(route_.front() - glm::vec2(at.x, at.z)) < 0.3f) route_.erase(route_.begin());
  const glm::vec3 next(route_.front().x, at.y, route_.front().y);
  // Reaching a corner on the way does not count as arrival; only the last one does.
  return moveTo(next, speed, dt, faceTheWay) && route_.size() == 1;
}

// Moves level and straight without testing colliders, so callers that need a way round blocks go
// through travel.
bool EnemyAI::moveTo(glm::vec3 goal, float speed, float dt, bool faceTheWay) {
  const glm::vec3 at = here();
  const glm::vec3 d = flat(goal - at);
  const float distance = glm::length(d);
  if (distance < 0.05f) return true;
  if (faceTheWay) turnTowards(goal, dt);
  // Never longer than the distance left, so a fast walker or a long frame cannot overshoot and
  // jitter about the goal.
  const float step = std::min(distance, speed * dt);
  transform().setPosition(at + d / distance * step);
  speed_ = speed;
  bodyMoved_ = true;
  return distance - step < 0.05f;
}

float EnemyAI::turnTowards(glm::vec3 point, float dt) {
  const glm::vec3 d = flat(point - here());
  if (glm::length(d) < 1e-4f) return 0.0f;
  turnToYaw(yawOf(d), dt);
  // Returns what is left after this frame's turn, with its sign; callers compare its size with the
  // aim tolerance before firing.
  return wrap180(yawOf(d) - yaw_);
}

void EnemyAI::turnToYaw(float yaw, float dt) {
  const float left = wrap180(yaw - yaw_);
  if (std::abs(left) < 0.05f) return;
  // Turning from 170 to -170 goes 20 degrees forward instead of 340 back; at a turn speed of 180,
  // a frame of 0.1 s covers 18 of them.
  yaw_ = wrap180(yaw_ + std::clamp(left, -turnSpeed * dt, turnSpeed * dt));
  bodyMoved_ = true;
}

void EnemyAI::applyPose(float dt) {
  if (crouch_ != crouchGoal_) {
    // A full crouch takes a quarter of a second; the clamp lands exactly on the goal, so the
    // comparison above ends the change.
    crouch_ += std::clamp(crouchGoal_ - crouch_, -4.0f * dt, 4.0f * dt);
    bodyMoved_ = true;
  }
  if (flinch_ > 0.0f) {
    flinch_ = std::max(0.0f, flinch_ - 5.0f * dt);
    bodyMoved_ = true;
  }
  // An enemy that neither moved, turned, crouched nor flinched leaves its transform untouched.
  if (!bodyMoved_) return;
  bodyMoved_ = false;
  // Upright on its yaw, leaning back while it flinches; squashed as it crouches.
  const glm::quat heading = glm::angleAxis(glm::radians(yaw_), kUp);
  // The lean is applied in the body's own frame before the heading, so it tips backwards whichever
  // way the enemy faces.
  transform().setRotation(heading * glm::angleAxis(glm::radians(-kFlinchLean * flinch_), glm::vec3(1, 0, 0)));
  const glm::vec3 scale = transform().localScale;
  transform().localScale = glm::vec3(scale.x, 1.0f - kCrouchSquash * crouch_, scale.z);
}

}  // namespace eng
