// A small world for the shooter kit's tests: an engine, a ground, a player
// with camera and weapons, and enemies made of hit zones.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/CameraRig.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/LookControl.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"

namespace shooter_test {

using eng::GameObject;
using State = eng::EnemyAI::State;

// The plain look control, whose view the weapons kick.
class ViewKick : public eng::Behaviour<ViewKick, eng::LookControl> {};

// Counts calls of "Died" made through a die event.
class DeathCounter : public eng::Behaviour<DeathCounter> {
 public:
  // Starts at zero in each test, since SetUp makes a new counter and each enemy from enemy()
  // reports to that one.
  int deaths = 0;
  void Died() { ++deaths; }
  static const eng::MethodTable& methodTable() {
    // The string here has to match the one enemy() passes to onDie.add, because the event finds
    // its target by that name.
    static const eng::MethodTable t{eng::method("Died", &DeathCounter::Died)};
    return t;
  }
};

// GoogleTest builds a new fixture for each test, so no state passes between tests. The pointers
// don't own anything: they point into objects made by the engine and are null until SetUp has run.
// A derived fixture must therefore call ShooterWorld::SetUp before it uses them.
class ShooterWorld : public ::testing::Test {
 protected:
  eng::Engine engine;
  GameObject* player = nullptr;
  GameObject* view = nullptr;
  eng::ShooterPlayer* shooter = nullptr;
  eng::InputState* input = nullptr;
  eng::WeaponInventory* weapons = nullptr;
  DeathCounter* counter = nullptr;

  void SetUp() override {
    eng::Engine::Batch batch(engine);
    GameObject& ground = engine.create("Ground");
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and positions with y = 0 stand
    // on the ground.
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.add<eng::BoxCollider>().size = {200, 1, 200};
    counter = &engine.create("Counter").add<DeathCounter>();

    GameObject& p = engine.create("Player");
    p.setTag("Player");
    p.setLayer(eng::layers::Player);
    p.add<eng::CharacterController>();
    input = &p.add<eng::InputState>();
    shooter = &p.add<eng::ShooterPlayer>();
    GameObject& cam = engine.create("MainCamera", &p);
    cam.transform().localPosition = {0, 1.6f, 0};
    cam.add<eng::Camera>();
    GameObject& hands = engine.create("Weapons", &cam);
    weapons = &hands.add<eng::WeaponInventory>();
    weapons->camera = eng::Ref<eng::Camera>(cam.get<eng::Camera>());
    weapons->input = eng::Ref<eng::InputState>(input);
    weapons->owner = eng::Ref<eng::ShooterPlayer>(shooter);
    // Half a second is 30 steps of 1/60, so a test that draws a weapon has to step past that
    // before firing.
    weapons->drawTime = 0.5f;
    weapons->weapons[2] = eng::Weapon{"Rifle", 40.0f, 0.25f, 100.0f, 1.0f, {}};
    weapons->weapons[5] = eng::Weapon{"Shotgun", 90.0f, 1.0f, 20.0f, 4.0f, {}};
    shooter->input = eng::Ref<eng::InputState>(input);
    shooter->view = eng::Ref<GameObject>(cam);
    player = &p;
    view = &cam;
  }

  // An enemy at `at` facing the player's side: a body capsule and a head sphere.
  GameObject& enemy(const std::string& name, glm::vec3 at, float hp = 100.0f) {
    eng::Engine::Batch batch(engine);
    GameObject& e = engine.create(name);
    e.setLayer(eng::layers::Enemy);
    e.transform().localPosition = at;
    // Forward is +z before turning, so the half turn about y makes an enemy placed at positive z
    // look back towards the player at the origin.
    e.transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto& health = e.add<eng::EnemyHealth>();
    health.hitPoints = hp;
    health.onDie.add(*counter, "Died");
    part(e, "Body", {0, 0.9f, 0}, false, 1.0f);
    // The sphere reaches from 1.5 to 1.8 and its lower part overlaps the body capsule, so a ray
    // meant for the head should pass above its centre.
    part(e, "Head", {0, 1.65f, 0}, true, 3.0f);
    return e;
  }
  GameObject& part(GameObject& e, const std::string& name, glm::vec3 at, bool head, float multiplier) {
    GameObject& o = engine.create(name, &e);
    o.setLayer(eng::layers::Enemy);
    o.setTag("Flesh");
    o.transform().localPosition = at;
    if (head) {
      o.add<eng::SphereCollider>().radius = 0.15f;
    } else {
      auto& c = o.add<eng::CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.6f;
    }
    auto& z = o.add<eng::HitZone>();
    z.isHead = head;
    z.damageMultiplier = multiplier;
    return o;
  }
  // Neither lookup is checked for null, so the name must be one given to part(), which for enemy()
  // means "Body" or "Head".
  eng::HitZone& zone(GameObject& e, const char* name) { return *e.find(name)->get<eng::HitZone>(); }
  eng::EnemyHealth& health(GameObject& e) { return *e.get<eng::EnemyHealth>(); }

  // Turns the view to look at a world point.
  void aimAt(glm::vec3 point) {
    // The direction is taken from where the view is now, so aim again after the player or the
    // target moves. The point must not be the view's own position.
    view->transform().setRotation(eng::lookRotation(point - view->transform().position()));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  // Steps until `done` holds; the game time it took, or a negative number after `seconds`.
  double until(double seconds, const std::function<bool()>& done) {
    const double start = engine.time().time;
    // The condition is tested before each step, so one that already holds returns 0 without
    // stepping. With seconds = 2 there are at most 120 steps, then a last test after the loop.
    // Callers check for a result of at least 0.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return engine.time().time - start;
      frames(1);
    }
    return done() ? engine.time().time - start : -1.0;
  }
  // Builds the damage only: no weapon is fired and no noise is made. The amount is before the
  // zone's multiplier, so 30 on a head counts as 90.
  eng::DamageInfo shot(float amount, glm::vec3 from, eng::DamageKind kind = eng::DamageKind::Shot) {
    eng::DamageInfo d;
    d.amount = amount;
    d.origin = from;
    d.kind = kind;
    d.attacker = eng::Ref<eng::ShooterPlayer>(shooter);
    return d;
  }
};

}  // namespace shooter_test
