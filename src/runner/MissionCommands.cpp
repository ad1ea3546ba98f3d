// Script commands for the mission scene: the on-screen controls by name
// (hold, release, tap, axis, look, key) and, for tests, kills, damage, god
// mode and the player's state.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "runner/ScriptRunner.h"

namespace runner {

namespace {

eng::Engine& engine(ScriptRunner& r) { return r.game().engine(); }

// The on-screen buttons that feed the virtual button `name`, shown or not.
std::vector<eng::TouchButton*> buttonsNamed(ScriptRunner& r, const std::string& name) {
  std::vector<eng::TouchButton*> out;
  for (eng::TouchButton* b : engine(r).findObjectsOfType<eng::TouchButton>(true))
    if (b->buttonName == name) out.push_back(b);
  return out;
}

// Presses `name` as a player would: through its on-screen button when the
// scene has one (which must then be usable), else the virtual button itself.
void press(ScriptRunner& r, const std::string& name, bool tap) {
  if (!eng::pressNamedButton(engine(r), name, true))
    throw ScriptFailure("button \"" + name + "\" is inactive or not usable");
  // The release follows within the same command, with no frame run in between. Without it, as for
  // hold, the button stays down until a release command.
  if (tap) eng::pressNamedButton(engine(r), name, false);
}

// Throws when there is no player, so callers can use the reference without a test.
eng::ShooterPlayer& player(ScriptRunner& r) {
  eng::ShooterPlayer* p = engine(r).findObjectOfType<eng::ShooterPlayer>(true);
  if (!p) throw ScriptFailure("there is no player in scene " + engine(r).activeSceneName());
  return *p;
}

// A scene without a level manager and a manager that has no level at the moment give the same
// failure.
game::Level& level(ScriptRunner& r) {
  game::LevelManager* m = engine(r).findObjectOfType<game::LevelManager>(true);
  game::Level* l = m ? m->level() : nullptr;
  if (!l) throw ScriptFailure("no mission is running in scene " + engine(r).activeSceneName());
  return *l;
}

// The part a lethal close shot goes into: the first head, or the body (the
// part named "Body", else the first part that is not a head).
eng::HitZone* partFor(eng::EnemyHealth& enemy, bool head) {
  std::vector<eng::HitZone*> zones;
  enemy.object().getAllInChildren<eng::HitZone>(zones, true);
  eng::HitZone* pick = nullptr;
  for (eng::HitZone* z : zones) {
    // For the parts Arm, Head, Body and a body shot, Arm is kept as the fallback, Head is skipped
    // and Body is returned; without a Body the answer is Arm. For a head shot the first head
    // returns at once, and with no head the result is null.
    if (z->isHead != head) continue;
    if (head || z->object().name() == "Body") return z;
    if (!pick) pick = z;
  }
  return pick;
}

void kill(ScriptRunner& r, int count, bool head) {
  std::vector<eng::EnemyHealth*> all, living;
  level(r).object().getAllInChildren<eng::EnemyHealth>(all);
  for (eng::EnemyHealth* e : all)
    if (!e->dead()) living.push_back(e);
  // Checked before the first shot, so asking for too many enemies fails without hurting any. It
  // also keeps the range taken from `living` below within its bounds.
  if (static_cast<int>(living.size()) < count)
    throw ScriptFailure("kill " + std::to_string(count) + ": only " + std::to_string(living.size()) +
                        " living enemies");
  eng::ShooterPlayer& shooter = player(r);
  // Held as Refs and looked up again on each turn, because damage to one enemy may destroy or kill
  // another. Such a target is skipped, not replaced by a further enemy.
  std::vector<eng::Ref<eng::EnemyHealth>> targets(living.begin(), living.begin() + count);
  for (auto& ref : targets) {
    eng::EnemyHealth* e = ref.get();
    if (!e || e->dead()) continue;
    eng::HitZone* zone = partFor(*e, head);
    if (!zone) throw ScriptFailure(e->object().path() + " has no " + (head ? "head" : "body") + " part");
    // A shot from two units away, on the player's side of the part.
    const glm::vec3 at = zone->transform().position();
    glm::vec3 away = shooter.transform().position() - at;
    away.y = 0;
    // With the height difference removed, a player straight above or below the part leaves a
    // vector of almost no length, and normalizing that would give NaN. A fixed direction stands in
    // for it.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0, 0, -1);
    eng::DamageInfo shot;
    // Divides out the part's multiplier and adds a margin against rounding. With 100 hit points
    // and a multiplier of 4 the shot carries 100 / 4 + 1 = 26, and 26 times 4 is 104.
    shot.amount = e->hitPoints / zone->damageMultiplier + 1.0f;
    // `away` is level, so the shot starts at the height of the part itself.
    shot.origin = at + away * 2.0f;
    shot.kind = eng::DamageKind::Shot;
    shot.attacker = eng::Ref<eng::ShooterPlayer>(shooter);
    eng::applyDamageTo(zone->object(), shot);
  }
}

// Two decimals keep printed positions steady against tiny differences in movement: 1.4999 prints
// as 1.50.
std::string fixed(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// The fewest digits that read back as the same float, so health of 100 prints as "100" and 87.5 as
// "87.5".
std::string shortest(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

void registerMissionCommands(ScriptRunner::CommandTable& t) {
  t["hold"] = {1, 1, [](ScriptRunner& r, const Words& a) { press(r, a[0], false); }};
  t["tap"] = {1, 1, [](ScriptRunner& r, const Words& a) { press(r, a[0], true); }};
  // Releases every on-screen button with this name and then the virtual button itself, which
  // covers a hold made in a scene without such a button. A name that matches no on-screen button
  // is not a failure here.
  t["release"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                    for (eng::TouchButton* b : buttonsNamed(r, a[0])) b->release();
                    eng::VirtualInput::of(engine(r)).setButton(a[0], false);
                  }};
  t["axis"] = {2, 2,
               [](ScriptRunner& r, const Words& a) {
                 eng::VirtualInput::of(engine(r)).setAxis(a[0], static_cast<float>(*readNumber(a[1], limits::kAxis)));
               },
               [](const Words& a, int line) { needNumber(a[1], limits::kAxis, line); }};
  t["look"] = {2, 2,
               [](ScriptRunner& r, const Words& a) {
                 eng::VirtualInput::of(engine(r)).addLook(
                     {static_cast<float>(*readNumber(a[0], limits::kLook)), static_cast<float>(*readNumber(a[1], limits::kLook))});
               },
               [](const Words& a, int line) {
                 needNumber(a[0], limits::kLook, line);
                 needNumber(a[1], limits::kLook, line);
               }};
  // Any word but "down" would let the key go, so the check admits just "down" and "up".
  t["key"] = {2, 2,
              [](ScriptRunner& r, const Words& a) { eng::VirtualInput::of(engine(r)).setKey(a[0], a[1] == "down"); },
              [](const Words& a, int line) { needChoice(a[1], line, {"down", "up"}); }};
  t["kill"] = {1, 2,
               [](ScriptRunner& r, const Words& a) {
                 // The check allows no second word but "head", so its mere presence selects head
                 // shots.
                 kill(r, static_cast<int>(*readNumber(a[0], limits::kKills)), a.size() > 1);
               },
               [](const Words& a, int line) {
                 needNumber(a[0], limits::kKills, line);
                 if (a.size() > 1) needChoice(a[1], line, {"head"});
               }};
  t["hurt"] = {1, 1,
               [](ScriptRunner& r, const Words& a) {
                 // Goes straight to the player, without the hit part and shot details that kill
                 // builds for enemies.
                 player(r).applyDamage(static_cast<float>(*readNumber(a[0], limits::kDamage)));
               },
               [](const Words& a, int line) { needNumber(a[0], limits::kDamage, line); }};
  // Sets the flag on the player found at this moment, so a player object created later does not
  // take it over from this one.
  t["god"] = {1, 1, [](ScriptRunner& r, const Words& a) { player(r).invulnerable = a[0] == "on"; },
              [](const Words& a, int line) { needChoice(a[0], line, {"on", "off"}); }};
  // Prints a line such as "health 87.5, weapon slot 1, position (1.50, 0.00, -3.25)", with ",
  // dead" at the end for a dead player. A slot of -1 stands for a player without a weapon
  // inventory.
  t["print-player"] = {0, 0, [](ScriptRunner& r, const Words&) {
                         eng::ShooterPlayer& p = player(r);
                         const eng::WeaponInventory* w = p.object().getInChildren<eng::WeaponInventory>(true);
                         const glm::vec3 at = p.transform().position();
                         r.out() << "health " << shortest(p.hitPoints) << ", weapon slot "
                                 << (w ? w->currentSlot() : -1) << ", position (" << fixed(at.x) << ", "
                                 << fixed(at.y) << ", " << fixed(at.z) << ")" << (p.dead() ? ", dead" : "") << '\n';
                       }};
}

}  // namespace runner
