// The campaign bot in a mission: seeing, aiming, firing, grenades, medkits,
// cover, weapon choice and walking, all through the player's own controls.
//
// Sections: skills; binding to the scene; seeing; aiming and firing;
// weapons; grenades and medkits; cover; walking.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mission/Destination.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "mission/SmoothMouseLook.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ArenaMap.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "runner/AutoplayParts.h"

namespace runner::autoplay {

namespace {

// How the pilot plays. Times are game seconds, angles degrees, lengths units.
constexpr double kLookInterval = 0.1;      // how often it looks around for enemies
constexpr double kSurveyInterval = 1.0;    // how often it takes stock of the level's enemies and markers
constexpr std::size_t kSightChecks = 8;    // nearest enemies checked for a line of sight
constexpr float kSightLimit = 160.0f;
constexpr float kTurnPerFrame = 8.0f;      // fastest turn of a swipe, per frame at 60 frames a second
constexpr float kLeadFrames = 3.0f;        // aim ahead of a moving target by this many frames
constexpr float kEngageShare = 0.85f;      // stops walking once the target is this share of the weapon's range away
constexpr float kEngageLimit = 90.0f;
constexpr float kHurt = 45.0f;             // uses a medkit below this much health
constexpr double kSwapPause = 2.5;
constexpr float kSwapGain = 1.15f;         // another weapon must be this much better to swap
constexpr float kTypicalDistance = 30.0f;  // what a weapon is judged on when no enemy is in sight
constexpr float kGrenadeMin = 10.0f;       // nearer than this the blast would reach the thrower
constexpr float kGrenadeMax = 26.0f;
constexpr float kGroupRadius = 5.5f;
constexpr double kGrenadePause = 6.0;
constexpr double kGrenadeAimTime = 1.0;
constexpr float kGrenadeAimError = 1.5f;
constexpr float kClearance = 0.6f;         // the player's radius and a margin
constexpr double kReplanInterval = 1.5;
constexpr float kWaypointReach = 0.6f;
constexpr double kProgressInterval = 1.5;
constexpr float kProgressNeeded = 0.4f;
constexpr double kSidestepTime = 0.7;
constexpr float kScanTurn = 1.5f;          // per frame, looking around with nothing in sight

// The grenade as the kit throws it: from just ahead of the view, at this
// speed along the view plus a lift, falling with gravity.
constexpr float kThrowSpeed = 14.0f;
constexpr float kThrowLift = 4.0f;
constexpr float kThrowAhead = 0.6f;
constexpr float kGravity = 9.81f;

float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
float pitchOf(glm::vec3 d) {
  const float flat = std::hypot(d.x, d.z);
  return glm::degrees(std::atan2(d.y, flat));
}
float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// The enemy a collider belongs to.
eng::EnemyHealth* enemyOf(eng::GameObject& o) {
  if (const eng::HitZone* zone = o.get<eng::HitZone>()) {
    if (eng::EnemyHealth* e = zone->enemy()) return e;
  }
  return o.getInParent<eng::EnemyHealth>();
}

// Horizontal reach of a grenade thrown with the view pitched up by
// `pitch` degrees, landing `drop` units below where it leaves the hand.
float grenadeReach(float pitch, float drop) {
  const float p = glm::radians(pitch);
  const float vx = kThrowSpeed * std::cos(p), vy = kThrowSpeed * std::sin(p) + kThrowLift;
  const float y0 = kThrowAhead * std::sin(p) + drop;
  const float t = (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * kGravity * y0))) / kGravity;
  return kThrowAhead * std::cos(p) + vx * t;
}

// The pitch that lands a grenade `distance` away, on the lower of the two arcs.
float grenadePitch(float distance, float drop) {
  float lo = -45.0f, hi = 30.0f;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (grenadeReach(mid, drop) < distance ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

eng::TouchButton* touchAt(eng::Engine& engine, std::string_view path) {
  eng::GameObject* o = engine.findPath(path);
  return o ? o->get<eng::TouchButton>() : nullptr;
}

}  // namespace

// --- skills --------------------------------------------------------------------

PilotSkill PilotSkill::human() {
  PilotSkill s;
  s.level = Level::Human;
  s.sightLimit = 150.0f;
  s.viewCone = 110.0f;
  s.reactionMin = 0.25;
  s.reactionMax = 0.45;
  s.turnRate = 220.0f;
  s.easing = 9.0f;
  s.aimError = 0.45f;
  s.errorPerMetre = 0.008f;
  s.errorPerSpeed = 0.45f;
  s.aimsAtHead = false;
  s.medkitBelow = 40.0f;
  s.takesCover = true;
  s.coverBelow = 60.0f;
  s.dodgesGrenades = true;
  return s;
}

Pilot::Pilot(eng::Engine& engine, PilotSkill skill, std::uint64_t seed)
    : engine_(engine), skill_(skill), random_(seed) {}

Pilot::~Pilot() { leaveCover(); }

// --- binding to the scene ----------------------------------------------------

bool Pilot::bind() {
  if (player_ && look_ && weapons_ && input_ && camera_ && level_ && fire_) return true;
  eng::ShooterPlayer* player = engine_.findObjectOfType<eng::ShooterPlayer>(true);
  const game::LevelManager* manager = engine_.findObjectOfType<game::LevelManager>(true);
  game::Level* level = manager ? manager->level() : nullptr;
  eng::GameObject* view = player ? player->view.get() : nullptr;
  if (!player || !level || !view) return false;
  player_ = eng::Ref<eng::ShooterPlayer>(player);
  input_ = player->input;
  look_ = eng::Ref<game::SmoothMouseLook>(view->get<game::SmoothMouseLook>());
  camera_ = eng::Ref<eng::Camera>(view->get<eng::Camera>());
  weapons_ = eng::Ref<eng::WeaponInventory>(view->getInChildren<eng::WeaponInventory>(true));
  level_ = eng::Ref<eng::GameObject>(level->object());
  fire_ = eng::Ref<eng::TouchButton>(touchAt(engine_, "ControlCanvas/Fire"));
  swap_ = eng::Ref<eng::TouchButton>(touchAt(engine_, "ControlCanvas/NextWeapon"));
  crouch_ = eng::Ref<eng::TouchButton>(touchAt(engine_, "ControlCanvas/Crouch"));
  prone_ = eng::Ref<eng::TouchButton>(touchAt(engine_, "ControlCanvas/Prone"));
  return player_ && look_ && weapons_ && input_ && camera_ && level_ && fire_;
}

void Pilot::act() {
  if (!bind()) return;
  eng::ShooterPlayer& player = *player_;
  if (player.dead() || engine_.time().timeScale <= 0) {
    releaseAll();
    return;
  }
  // The arena is still once the level has started; plan on it from the first frame of play.
  if (grid_.empty()) grid_.build(eng::PhysicsWorld::of(engine_), kClearance);

  const double now = engine_.time().time;
  if (now + eng::kTimeEpsilon >= nextSurveyAt_) {
    nextSurveyAt_ = now + kSurveyInterval;
    survey();
  }
  if (now + eng::kTimeEpsilon >= nextLookAt_) {
    nextLookAt_ = now + kLookInterval;
    perceive();
    watchGrenades();
  }
  useMedkit();
  takeCover();
  if (!inCover_) standUp();
  chooseWeapon();

  bool aimed = tryGrenade();
  std::optional<glm::vec3> aimAt;
  if (!aimed && target_ && now + eng::kTimeEpsilon >= aimFrom_) {
    if (eng::EnemyHealth* e = target_->enemy.get(); e && !e->dead()) {
      if (std::optional<glm::vec3> p = aimPointOf(*e)) {
        // How fast it moves, from where it was a frame ago (planes fly across the view).
        const std::uint64_t frame = engine_.time().frameCount;
        const float dt = static_cast<float>(std::max(1e-3, engine_.time().deltaTime));
        const auto last = lastAim_.find(e);
        const bool followed = last != lastAim_.end() && last->second.frame + 1 == frame;
        const glm::vec3 velocity = followed ? (*p - last->second.at) / dt : glm::vec3(0.0f);
        lastAim_[e] = {*p, frame};
        const glm::vec3 lead = *p + velocity * (kLeadFrames * dt);
        const glm::vec3 to = lead - eye();
        const glm::vec2 error = aimError(glm::length(to), glm::length(velocity));
        look(yawOf(to) + error.x, pitchOf(to) + error.y);
        aimAt = lead;
        aimed = true;
      }
    }
  }
  walk();
  const eng::ShooterPlayer::Hurt& hurt = player.lastHurt();
  if (!aimed && skill_.level == PilotSkill::Level::Human && hurt.time >= 0 && now - hurt.time < 1.5) {
    // Hit from somewhere unseen: turn that way.
    const glm::vec3 to = hurt.origin - eye();
    look(yawOf(to), 0.0f);
    aimed = true;
  }
  if (!aimed) {
    // Nothing to shoot: face the way it walks, or look around.
    const glm::vec3 forward = camera_->transform().forward();
    if (walking_ && !route_.empty()) {
      const glm::vec2 to = route_.front() - flat(player.transform().position());
      look(glm::length(to) > 1e-3f ? yawOf({to.x, 0, to.y}) : yawOf(forward), 0.0f);
    } else {
      look(yawOf(forward) + kScanTurn, 8.0f);
    }
  }
  holdFire(aimAt ? wantsFire(*aimAt) : false);
}

void Pilot::releaseAll() {
  holdFire(false);
  eng::VirtualInput& input = eng::VirtualInput::of(engine_);
  input.setAxis("Horizontal", 0.0f);
  input.setAxis("Vertical", 0.0f);
  walking_ = false;
}

// --- seeing ------------------------------------------------------------------

void Pilot::survey() {
  enemies_.clear();
  destinations_.clear();
  eng::GameObject* level = level_.get();
  if (!level) return;
  std::vector<eng::EnemyHealth*> all;
  level->getAllInChildren<eng::EnemyHealth>(all, true);
  for (eng::EnemyHealth* e : all) {
    if (e->dead()) continue;
    std::vector<eng::HitZone*> zones;
    e->object().getAllInChildren<eng::HitZone>(zones, true);
    eng::Collider* aim = nullptr;
    eng::Collider* body = nullptr;
    for (eng::HitZone* z : zones) {
      eng::Collider* c = z->object().get<eng::Collider>();
      if (!c) continue;
      if (!z->isHead && !body) body = c;
      if ((z->isHead && (!aim || !aim->object().get<eng::HitZone>()->isHead)) || !aim) aim = c;
    }
    if (aim)
      enemies_.push_back({eng::Ref<eng::EnemyHealth>(e), eng::Ref<eng::Collider>(aim), eng::Ref<eng::Collider>(body ? body : aim)});
  }
  if (!arenaMap_) arenaMap_ = eng::Ref<eng::ArenaMap>(level->getInChildren<eng::ArenaMap>());
  std::vector<game::Destination*> goals;
  level->getAllInChildren<game::Destination>(goals, true);
  for (game::Destination* d : goals) destinations_.emplace_back(d->object());
}

std::vector<eng::EnemyHealth*> Pilot::livingEnemies() const {
  std::vector<eng::EnemyHealth*> living;
  for (const Enemy& e : enemies_) {
    eng::EnemyHealth* h = e.health.get();
    if (h && !h->dead() && h->object().activeInHierarchy()) living.push_back(h);
  }
  return living;
}

glm::vec3 Pilot::eye() const { return camera_ ? camera_->transform().position() : glm::vec3(0.0f); }

std::optional<glm::vec3> Pilot::aimPointOf(eng::EnemyHealth& enemy) const {
  for (const Enemy& e : enemies_) {
    if (e.health.get() != &enemy) continue;
    const eng::Collider* c = skill_.aimsAtHead ? e.aim.get() : e.body.get();
    if (c && c->isActiveAndEnabled()) return c->worldShape().center;
    return std::nullopt;
  }
  return std::nullopt;
}

bool Pilot::inSight(eng::EnemyHealth& enemy, glm::vec3 point) const {
  const glm::vec3 from = eye();
  const glm::vec3 to = point - from;
  const float distance = glm::length(to);
  if (distance < 1e-3f) return true;
  eng::RaycastHit hit;
  if (!eng::PhysicsWorld::of(engine_).raycast(eng::Ray{from, to / distance}, hit, distance + 0.5f,
                                               weapons_->hitMask))
    return false;
  eng::GameObject* o = hit.object();
  return o && enemyOf(*o) == &enemy;
}

void Pilot::perceive() {
  const glm::vec3 from = eye();
  struct Candidate {
    eng::EnemyHealth* enemy;
    glm::vec3 aim;
    float distance;
  };
  std::vector<Candidate> candidates;
  const eng::EnemyHealth* current = target_ ? target_->enemy.get() : nullptr;
  for (eng::EnemyHealth* e : livingEnemies()) {
    if (std::optional<glm::vec3> p = aimPointOf(*e)) {
      const float d = glm::length(*p - from);
      if (d <= std::min(kSightLimit, skill_.sightLimit) && (e == current || noticed(*p, d)))
        candidates.push_back({e, *p, d});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  seen_.clear();
  for (std::size_t i = 0; i < candidates.size() && i < kSightChecks; ++i) {
    const Candidate& c = candidates[i];
    if (inSight(*c.enemy, c.aim)) seen_.push_back({eng::Ref<eng::EnemyHealth>(c.enemy), c.aim, c.distance});
  }
  // Stay on the enemy being fought while it can still be seen; else the nearest in sight.
  if (target_) {
    for (const Seen& s : seen_) {
      if (s.enemy.get() == current) {
        target_ = s;
        return;
      }
    }
  }
  if (seen_.empty()) {
    target_.reset();
    return;
  }
  target_ = seen_.front();
  // A new enemy takes a moment to react to.
  if (target_->enemy.get() != reactedTo_) {
    reactedTo_ = target_->enemy.get();
    const double reaction = skill_.reactionMin +
                            (skill_.reactionMax - skill_.reactionMin) * static_cast<double>(random_.value());
    aimFrom_ = engine_.time().time + reaction;
  }
}

bool Pilot::noticed(glm::vec3 at, float distance) const {
  if (skill_.viewCone >= 360.0f || distance < 8.0f || !camera_) return true;
  const float off = std::abs(wrap180(yawOf(at - eye()) - yawOf(camera_->transform().forward())));
  return off <= skill_.viewCone * 0.5f;
}

// --- aiming and firing -----------------------------------------------------

void Pilot::look(float yaw, float pitch) {
  game::SmoothMouseLook* l = look_.get();
  if (!l || l->sensitivityAmt <= 0.0f) return;
  const float scale = static_cast<float>(engine_.time().timeScale);
  if (scale <= 0.0f) return;
  // The view turns to its start heading plus the look input gathered so far,
  // plus the weapons' pending recoil; aim for the heading that cancels the recoil.
  const float base = yawOf(l->originalRotation * glm::vec3(0, 0, 1));
  const float dx = wrap180(yaw - base - l->recoilX - l->rotationX);
  const float dy = std::clamp(pitch - l->recoilY, l->minimumY + 2.0f, l->maximumY - 2.0f) - l->rotationY;
  const float dt = static_cast<float>(engine_.time().deltaTime);
  const float frameShare = dt > 0 ? dt * 60.0f : 1.0f;
  float limit = kTurnPerFrame * std::max(1.0f, frameShare);
  glm::vec2 want{dx, dy};
  if (skill_.level == PilotSkill::Level::Human) {
    // A hand: no faster than it can swipe, and slowing as it closes in.
    limit = skill_.turnRate * std::max(dt, 1.0f / 60.0f);
    want *= std::min(1.0f, skill_.easing * std::max(dt, 1.0f / 60.0f));
  }
  const glm::vec2 turn{std::clamp(want.x, -limit, limit), std::clamp(want.y, -limit, limit)};
  eng::VirtualInput::of(engine_).addLook(turn / (l->sensitivityAmt * scale));
}

bool Pilot::onTarget() const {
  const eng::WeaponInventory* w = weapons_.get();
  const eng::Weapon* weapon = w ? w->current() : nullptr;
  if (!weapon || !w->ready() || !camera_) return false;
  eng::RaycastHit hit;
  if (!eng::PhysicsWorld::of(engine_).raycast(camera_->viewportRay({0.5f, 0.5f}), hit, weapon->range, w->hitMask))
    return false;
  eng::GameObject* o = hit.object();
  const eng::EnemyHealth* e = o ? enemyOf(*o) : nullptr;
  return e && !e->dead();
}

bool Pilot::wantsFire(glm::vec3 aim) {
  if (skill_.level == PilotSkill::Level::Strong) return onTarget();
  const eng::WeaponInventory* w = weapons_.get();
  const eng::Weapon* weapon = w ? w->current() : nullptr;
  if (!weapon || !w->ready() || !camera_) return false;
  const glm::vec3 to = aim - eye();
  if (glm::length(to) > weapon->range) return false;
  // Where it believes its aim is: the view has come to rest on its (erring) aim point.
  const glm::vec3 forward = camera_->transform().forward();
  const float off = std::hypot(wrap180(yawOf(to) + error_.x - yawOf(forward)), pitchOf(to) + error_.y - pitchOf(forward));
  const double now = engine_.time().time;
  if (off > 1.5f) return false;
  // In bursts, letting the kick settle in between.
  if (now < restUntil_) return false;
  if (burstUntil_ <= now - 0.5) burstUntil_ = now + 0.6 + 0.4 * random_.value();
  if (now >= burstUntil_) {
    restUntil_ = now + 0.25 + 0.2 * random_.value();
    return false;
  }
  return true;
}

glm::vec2 Pilot::aimError(float distance, float targetSpeed) {
  if (skill_.level == PilotSkill::Level::Strong) return glm::vec2(0.0f);
  const double now = engine_.time().time;
  if (now + eng::kTimeEpsilon >= nextErrorAt_) {
    nextErrorAt_ = now + 0.35;
    const float spread = skill_.aimError + skill_.errorPerMetre * distance + skill_.errorPerSpeed * targetSpeed;
    // Roughly normal: the sum of three uniform draws.
    auto draw = [&] { return (random_.value() + random_.value() + random_.value() - 1.5f) * 2.0f * spread; };
    errorGoal_ = {draw(), 0.6f * draw()};
  }
  const float dt = static_cast<float>(engine_.time().deltaTime);
  error_ += (errorGoal_ - error_) * std::min(1.0f, 3.0f * dt);
  return error_;
}

void Pilot::holdFire(bool down) {
  eng::TouchButton* fire = fire_.get();
  if (!fire) return;
  if (down && !firing_) firing_ = fire->press();
  if (!down && firing_) {
    fire->release();
    firing_ = false;
  }
}

// --- weapons -----------------------------------------------------------------

void Pilot::chooseWeapon() {
  eng::WeaponInventory* w = weapons_.get();
  const eng::Weapon* weapon = w ? w->current() : nullptr;
  if (!weapon) return;
  const int slot = w->currentSlot();
  knownWeapons_[slot] = Known{weapon->damage, weapon->fireInterval, weapon->range};
  if (lastSlot_ != slot) {
    // The swap just made shows what the swap button leads to from the slot before.
    if (lastSlot_ >= 0 && swapPending_) swapsTo_[lastSlot_] = slot;
    swapPending_ = false;
    lastSlot_ = slot;
  }
  const double now = engine_.time().time;
  eng::TouchButton* swap = swap_.get();
  if (!swap || !w->ready() || now < nextSwapAt_ || swapPending_) return;

  const float distance = target_ ? target_->distance : kTypicalDistance;
  auto score = [&](const Known& k) { return k.range >= distance ? k.dps() : -1000.0f + k.range; };
  bool change = false;
  const float here = score(knownWeapons_[slot]);
  const auto next = swapsTo_.find(slot);
  if (next == swapsTo_.end()) {
    // Not yet known what the swap button brings: try it while nothing is in
    // sight, or when the weapon in hand does not reach the enemy.
    change = !target_ || here < 0;
  } else if (const auto other = knownWeapons_.find(next->second); other != knownWeapons_.end()) {
    const float there = score(other->second);
    change = here < 0 ? there > here : there > here * kSwapGain;
  }
  if (!change) return;
  if (swap->usable()) {
    swap->Tap();
    swapPending_ = true;
    nextSwapAt_ = now + kSwapPause;
  }
}

// --- grenades and medkits ----------------------------------------------------

bool Pilot::tryGrenade() {
  const double now = engine_.time().time;
  const glm::vec3 from = eye();
  if (!grenadeAim_ && target_ && now >= nextGrenadeAt_ && pressable(engine_, "FpsCanvas/Consumables/Grenade")) {
    eng::EnemyHealth* e = target_->enemy.get();
    const glm::vec3 feet = e ? e->transform().position() : glm::vec3(0.0f);
    const float distance = glm::length(flat(feet - from));
    if (e && feet.y < 3.0f && distance >= kGrenadeMin && distance <= kGrenadeMax) {
      glm::vec3 centre(0.0f);
      int group = 0;
      for (eng::EnemyHealth* other : livingEnemies()) {
        const glm::vec3 at = other->transform().position();
        if (glm::length(flat(at - feet)) <= kGroupRadius) {
          centre += at;
          ++group;
        }
      }
      if (group >= 2) {
        grenadeAim_ = centre / static_cast<float>(group);
        grenadeAimUntil_ = now + kGrenadeAimTime;
      }
    }
  }
  if (!grenadeAim_) return false;
  if (now > grenadeAimUntil_) {
    grenadeAim_.reset();
    nextGrenadeAt_ = now + kGrenadePause;
    return false;
  }
  const glm::vec3 to = *grenadeAim_ - from;
  const float yaw = yawOf(to);
  const float pitch = grenadePitch(glm::length(flat(to)), from.y - grenadeAim_->y);
  look(yaw, pitch);
  const glm::vec3 forward = camera_->transform().forward();
  if (std::abs(wrap180(yawOf(forward) - yaw)) < kGrenadeAimError &&
      std::abs(pitchOf(forward) - pitch) < kGrenadeAimError) {
    if (press(engine_, "FpsCanvas/Consumables/Grenade")) ++grenades_;
    grenadeAim_.reset();
    nextGrenadeAt_ = now + kGrenadePause;
  }
  return true;
}

void Pilot::useMedkit() {
  if (player_->hitPoints >= std::min(kHurt, skill_.medkitBelow)) return;
  if (press(engine_, "FpsCanvas/Consumables/Medkit")) ++medkits_;
}

void Pilot::standUp() {
  const eng::InputState* in = input_.get();
  const double now = engine_.time().time;
  if (!in || now < nextStandAt_) return;
  eng::TouchButton* button = in->proneHold ? prone_.get() : in->crouchHold ? crouch_.get() : nullptr;
  if (button && button->usable()) {
    button->Tap();
    nextStandAt_ = now + 0.5;
  }
}

// --- cover -------------------------------------------------------------------

void Pilot::takeCover() {
  if (!skill_.takesCover) return;
  eng::ShooterPlayer& player = *player_;
  const double now = engine_.time().time;
  const eng::ShooterPlayer::Hurt& hurt = player.lastHurt();
  const bool underFire = hurt.time >= 0 && now - hurt.time < 2.0;
  const glm::vec2 here = flat(player.transform().position());
  if (inCover_) {
    // Out again once healed and no longer hit.
    if (now - coverSince_ > 2.5 && !underFire && player.hitPoints >= skill_.medkitBelow) leaveCover();
    return;
  }
  if (coverGoal_) {
    if (glm::length(*coverGoal_ - here) < 0.7f) {
      inCover_ = true;
      coverSince_ = now;
      if (coverLow_ && crouch_ && !input_->crouchHold && crouch_->usable()) crouch_->Tap();
    } else if (now - coverSince_ > 8.0) {
      leaveCover();  // could not get there
    }
    return;
  }
  eng::ArenaMap* map = arenaMap_.get();
  if (!map || !underFire || player.hitPoints >= skill_.coverBelow || now < nextCoverAt_) return;
  nextCoverAt_ = now + 6.0;
  eng::CoverQuery q;
  q.from = player.transform().position();
  q.threat = hurt.origin;
  q.searchRadius = 14.0f;
  q.keepAway = 5.0f;
  q.holder = this;
  if (std::optional<std::size_t> spot = map->choose(q)) {
    map->take(*spot, this);
    const eng::CoverSpot& s = map->spots()[*spot];
    coverGoal_ = flat(s.at);
    coverLow_ = s.low;
    coverSince_ = now;
    ++coverTaken_;
  }
}

void Pilot::watchGrenades() {
  if (!skill_.dodgesGrenades) return;
  const glm::vec2 here = flat(player_->transform().position());
  for (const eng::ExplosiveFuse* fuse : engine_.findObjectsOfType<eng::ExplosiveFuse>()) {
    if (fuse->exploded() || fuse->thrower || !fuse->hurtsPlayer) continue;
    const glm::vec2 away = here - flat(fuse->transform().position());
    if (glm::length(away) > fuse->radius + 1.5f) continue;
    // Off and away from it, whatever else it was doing.
    dodgeAway_ = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2(1, 0);
    dodgeUntil_ = engine_.time().time + 1.4;
    if (inCover_ || coverGoal_) leaveCover();
    return;
  }
}

void Pilot::leaveCover() {
  if (eng::ArenaMap* map = arenaMap_.get()) map->release(this);
  coverGoal_.reset();
  inCover_ = false;
}

// --- walking -----------------------------------------------------------------

void Pilot::walk() {
  const double now = engine_.time().time;
  const glm::vec2 here = flat(player_->transform().position());
  std::optional<glm::vec2> goal;
  if (now < dodgeUntil_) {
    steer(dodgeAway_);
    walking_ = false;
    return;
  }
  if (inCover_) {
    steer({0, 0});
    walking_ = false;
    return;
  }
  if (coverGoal_) goal = coverGoal_;
  for (const eng::Ref<eng::GameObject>& marker : destinations_) {
    if (coverGoal_) break;
    const eng::GameObject* d = marker.get();
    if (!d || !d->activeInHierarchy()) continue;
    const glm::vec2 at = flat(d->transform().position());
    if (!goal || glm::length(at - here) < glm::length(*goal - here)) goal = at;
  }
  if (!goal) {
    const eng::WeaponInventory* w = weapons_.get();
    const eng::Weapon* weapon = w ? w->current() : nullptr;
    const float engage = std::min(kEngageLimit, (weapon ? weapon->range : 60.0f) * kEngageShare);
    if (target_ && target_->distance <= engage) {
      steer({0, 0});
      walking_ = false;
      return;
    }
    // Towards the nearest enemy on the ground; planes are fought from where the player stands.
    float best = 1e9f;
    for (eng::EnemyHealth* e : livingEnemies()) {
      const glm::vec3 at = e->transform().position();
      if (at.y > 3.0f) continue;
      const float d = glm::length(flat(at) - here);
      if (d < best) {
        best = d;
        goal = flat(at);
      }
    }
  }
  if (!goal) {
    steer({0, 0});
    walking_ = false;
    return;
  }

  if (!routeGoal_ || glm::length(*goal - *routeGoal_) > 2.0f || now >= replanAt_ || route_.empty()) {
    route_ = grid_.path(here, *goal);
    routeGoal_ = goal;
    replanAt_ = now + kReplanInterval;
  }
  while (route_.size() > 1 && glm::length(route_.front() - here) < kWaypointReach) route_.erase(route_.begin());
  if (route_.empty()) {
    steer({0, 0});
    walking_ = false;
    return;
  }
  if (!walking_) {
    walking_ = true;
    progressFrom_ = here;
    progressCheckAt_ = now + kProgressInterval;
  } else if (now >= progressCheckAt_) {
    if (glm::length(here - progressFrom_) < kProgressNeeded) {
      // Stuck on something: a step aside, the other way each time, and a new plan.
      sidestepUntil_ = now + kSidestepTime;
      sidestepSign_ = -sidestepSign_;
      replanAt_ = now;
    }
    progressFrom_ = here;
    progressCheckAt_ = now + kProgressInterval;
  }
  glm::vec2 direction = route_.front() - here;
  if (glm::length(direction) < 1e-3f) {
    steer({0, 0});
    return;
  }
  direction = glm::normalize(direction);
  if (now < sidestepUntil_) direction = glm::vec2(-direction.y, direction.x) * sidestepSign_;
  steer(direction);
}

void Pilot::steer(glm::vec2 direction) {
  eng::VirtualInput& input = eng::VirtualInput::of(engine_);
  if (glm::length(direction) < 1e-3f || !camera_) {
    input.setAxis("Horizontal", 0.0f);
    input.setAxis("Vertical", 0.0f);
    return;
  }
  // The stick moves the player relative to the way the view faces.
  glm::vec3 forward = camera_->transform().forward();
  forward.y = 0;
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  const glm::vec3 d(direction.x, 0, direction.y);
  input.setAxis("Horizontal", glm::dot(d, right));
  input.setAxis("Vertical", glm::dot(d, forward));
}

}  // namespace runner::autoplay
