// The intros that open in the air: the helicopter of layout 1 (with the
// airdrop for a mission that asks for it) and the air raid of layout 4 with
// its fighter planes and missiles.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "mission/CheckGroundDistance.h"
#include "mission/ChopperPlaneController.h"
#include "mission/CutSceneController.h"
#include "mission/DestroyObject.h"
#include "mission/Level_1_Controller.h"
#include "mission/Level_4_Controller.h"
#include "mission/LookAtTar.h"
#include "mission/ParachuteController.h"
#include "mission/PlayerAutofire.h"
#include "mission/ShootMissile.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "platform/shooter/HitZone.h"
#include "scenes/Build.h"
#include "models/Vehicles.h"
#include "scenes/LevelIntros.h"
#include "scenes/MainBuild.h"

namespace scenes::intros {

namespace {

constexpr glm::vec4 kSteel{0.45f, 0.47f, 0.5f, 1};
constexpr double kHelicopterIntro = 8.0;
// The airdrop: 12 s of flight, a short fall to the canopy's opening height,
// 27 units under the canopy at 2 a second, and a moment on the ground.
constexpr float kJumpHeight = 40.0f;
constexpr double kAirdropIntro = 28.0;
constexpr float kFreeFallSpeed = 6.0f;  // slow enough never to skip the opening height in one frame

eng::GameObject& helicopterBody(Intro& in, eng::GameObject& parent) {
  eng::GameObject& heli = in.engine.create("Helicopter", &parent);
  heli.setActive(false);
  const models::Rgb olive{kOlive.r, kOlive.g, kOlive.b};
  model(in, heli, "Body", {0, 0, 0}, "helicopter", [&](models::MeshBuilder& b) { models::addHelicopter(b, olive); });
  // Its two pilots in the cockpit.
  for (float side : {-0.45f, 0.45f}) figure(in, heli, "Pilot", {side, -0.55f, 1.55f}, "pilot").sit = 1.0f;
  eng::GameObject& rotor =
      model(in, heli, "Rotor", {0, 1.3f, 0}, "rotor", [](models::MeshBuilder& b) { models::addRotor(b, 10.0f); });
  rotor.add<eng::AutoMover>().angularVelocity = {0, 900, 0};
  heli.addWith<eng::AudioSource>([&](eng::AudioSource& s) {
    s.clip = in.ctx.clips.sound("Vehicle.Rotor");
    s.loop = true;
    s.playOnAwake = true;
    s.volume = 0.7f;
  });
  viewCamera(heli, "HeliCamera", {0, 3.0f, -12.0f}, {12, 0, 0});
  return heli;
}

// A letterbox over the helicopter shots.
eng::GameObject& letterbox(Intro& in) {
  eng::GameObject& effects = overlay(in, "ImageEffects", {0, 0, 0, 0});
  panel(effects, "Top", {0, 0, 1280, 70}, {0, 0, 0, 1});
  panel(effects, "Bottom", {0, 650, 1280, 70}, {0, 0, 0, 1});
  return effects;
}

// Steering under the canopy: a stick like the mission's own (whose controls
// are not up yet) and a "Boost" button that sinks faster for a moment.
eng::GameObject& canopyControls(Intro& in) {
  constexpr Color kControl = kTouchControl;
  eng::GameObject& steering = group(*in.canvas, "CanopyControls", {0, 0, 1280, 720});
  steering.setActive(false);
  joystick(steering, kControl);
  eng::GameObject& boost = panel(steering, "Boost", {1100, 480, 150, 150}, kControl);
  textLabel(boost, "Text", in.ctx, "hud.boost", {0, 0, 150, 150}, 22);
  boost.add<eng::TouchButton>().buttonName = "Boost";
  keyHint(steering, "BoostKey", {1100, 452, 150, 26}, {eng::Action::Boost});
  textLabel(steering, "Hint", in.ctx, "mission.steerCanopy", {340, 620, 600, 40}, 26);
  return steering;
}

// The drop: the rig rides under the helicopter, is let go at the jump, falls
// (the free-fall model), hangs under the canopy, steered by the player, and
// lands; each model has its own camera, and the landed rig is cleared away a
// second later. The level's start ends whatever is left of it.
game::ChopperPlaneController& addAirdrop(Intro& in, eng::GameObject& heli) {
  eng::GameObject& drop = in.engine.create("Airdrop", &in.level);
  eng::GameObject& rig = in.engine.create("Paratrooper", &heli);
  rig.transform().localPosition = {0, -1.5f, 0};
  rig.setActive(false);

  eng::Figure& diver = figure(in, rig, "PlayerJumping", {0, 0, 0}, "player");
  diver.prone = 1.0f;  // belly down in the air
  eng::GameObject& falling = diver.object();
  falling.add<eng::AutoMover>().velocity = {0, -kFreeFallSpeed, 0};
  viewCamera(falling, "FallCamera", {0, 5, -6}, {35, 0, 0});
  eng::GameObject& canopy = figure(in, rig, "PlayerWithParachute", {0, 0, 0}, "player").object();
  canopy.setActive(false);
  model(in, canopy, "Canopy", {0, 0, 0}, "canopy",
        [](models::MeshBuilder& b) { models::addCanopy(b, 5.5f, {0.3f, 0.42f, 0.24f}, {0.62f, 0.56f, 0.4f}); });
  canopy.addWith<game::ParachuteController>([&](game::ParachuteController& p) {
    p.ControlPlayer = true;
    p.SteeringControls = canopyControls(in);
  });
  viewCamera(canopy, "CanopyCamera", {0, 6, -9}, {25, 0, 0});
  // The landing is measured 3 units up; the landed model stands on the ground below.
  eng::GameObject& landed = in.engine.create("PlayerFallOnGround", &rig);
  landed.setActive(false);
  figure(in, landed, "Crouched", {0, -3.0f, 0}, "player").crouch = 1.0f;
  viewCamera(landed, "LandedCamera", {0, 0, -7}, {10, 0, 0});
  landed.addWith<game::DestroyObject>([&](game::DestroyObject& d) {
    d.destroySelf = true;
    d.destroyParent = true;
    d.parent = rig;
  });

  eng::GameObject& blurImage = overlay(in, "MotionBlurImage", {1, 1, 1, 0.12f});
  eng::GameObject& darkVignette = overlay(in, "MotionBlurVignette_Black", {0, 0, 0, 0.45f});
  eng::GameObject& lightVignette = overlay(in, "MotionBlurVignette_White", {1, 1, 1, 0.18f});
  game::CutSceneController& poses = drop.addWith<game::CutSceneController>([&](game::CutSceneController& c) {
    c.PlayerJumping = falling;
    c.PlayerWithParachute = canopy;
    c.PlayerFallOnGround = landed;
    c.MotionBlurImage = blurImage;
    c.MotionBlurVignette_White = lightVignette;
  });
  poses.setEnabled(false);  // the jump enables it
  game::ChopperPlaneController& flight = drop.addWith<game::ChopperPlaneController>([&](game::ChopperPlaneController& c) {
    c.ChopperPlane = heli;
    c.Player = rig;
    c.MotionBlurImage = blurImage;
    c.MotionBlurVignette_Black = darkVignette;
    c.MotionBlurVignette_White = lightVignette;
  });
  // The free-fall model measures until the canopy opens; the canopy model
  // (which opens again at once, at the same place) measures down to the landing.
  for (eng::GameObject* model : {&falling, &canopy})
    model->add<game::CheckGroundDistance>()._CutSceneController = poses;
  return flight;
}

}  // namespace

void buildHelicopter(Intro& in) {
  const bool airdrop = in.briefing.airdrop;
  const double intro = airdrop ? kAirdropIntro : kHelicopterIntro;
  game::Level_1_Controller& script = in.level.add<game::Level_1_Controller>();

  eng::GameObject& timeline = introTimeline(in, intro);
  eng::GameObject& heli = helicopterBody(in, timeline);
  const glm::vec3 s = in.start;
  eng::AnimationTrack path{"Helicopter", eng::AnimatedProperty::Position, {}};
  if (airdrop) {
    // Over the drop zone, just ahead of the start point, at the jump.
    path.keys = {{0, {s.x - 60, kJumpHeight, s.z + 6}}, {12, {s.x, kJumpHeight, s.z + 6}}, {22, {s.x + 50, 48, s.z + 20}}};
    script.Airdrop = addAirdrop(in, heli);
  } else {
    path.keys = {{0, {s.x - 40, 30, s.z - 30}}, {6, {s.x - 4, 9, s.z - 6}}, {intro, {s.x - 2, 5, s.z - 3}}};
  }
  timeline.get<eng::Animator>()->states.front().tracks.push_back(std::move(path));

  script.helicopter = heli;
  script.ImageEffects = letterbox(in);
  script.FadeOut = *in.fadeOut;
  script.FadeIn = *in.fadeIn;
  script.HelicopterAudioSource = *heli.get<eng::AudioSource>();
  wireBriefing(in, script, intro);
}

void buildAirRaid(Intro& in) {
  game::Level_4_Controller& script = in.level.add<game::Level_4_Controller>();
  const glm::vec3 s = in.start;

  // The squadron circles the valley; each plane shot down is counted by the script.
  eng::GameObject& squadron = in.engine.create("Squadron", &in.level);
  const glm::vec3 centre{0, 24, 8};
  constexpr float kRadius = 30.0f, kSpeed = 13.0f;
  const float turnRate = glm::degrees(kSpeed / kRadius);
  eng::GameObject* first = nullptr;
  for (int i = 0; i < in.briefing.fighterPlanes; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(in.briefing.fighterPlanes);
    eng::GameObject& plane = in.engine.create("FighterInterceptor", &squadron);
    plane.setTag("FighterInterceptor");
    plane.setLayer(eng::layers::Enemy);
    plane.transform().localPosition = centre + glm::vec3(std::cos(angle), 0, std::sin(angle)) * kRadius;
    // Facing along the circle, turning to the right.
    plane.transform().localRotation = eng::lookRotation({std::sin(angle), 0, -std::cos(angle)});
    plane.addWith<eng::AutoMover>([&](eng::AutoMover& m) {
      m.velocity = {0, 0, kSpeed};
      m.angularVelocity = {0, turnRate, 0};
    });
    eng::EnemyHealth& health = plane.add<eng::EnemyHealth>();
    health.hitPoints = 120.0f;
    health.onDie.add(script, "FighterPlaneDestroyed");
    health.deathSound = in.ctx.clips.sound("Explosion.Large");
    game::DestroyObject& wreck = plane.add<game::DestroyObject>();
    health.onDie.add(wreck, "DestroyNow", 3.0f);
    // The plane's own object is what a shot or the aim ray meets: it carries
    // the name and tag that the aim indicator and the auto-fire look for.
    plane.add<eng::BoxCollider>().size = {8.0f, 1.1f, 6.5f};
    plane.add<eng::HitZone>().owner = health;
    model(in, plane, "Body", {0, 0, 0}, "fighter", [](models::MeshBuilder& b) {
      models::addFighter(b, {kSteel.r, kSteel.g, kSteel.b}, {0.75f, 0.15f, 0.12f});
    });
    if (!first) first = &plane;
  }

  eng::GameObject& camera = viewCamera(in.level, "PlanesCamera", {s.x, 30, s.z - 8}, {10, 0, 0});
  if (first) camera.add<game::LookAtTar>().target = *first;
  eng::GameObject& clouds = in.engine.create("Clouds", &in.level);
  clouds.setActive(false);
  clouds.transform().localPosition = {0, 30, 0};
  clouds.addWith<eng::ParticleEmitter>([](eng::ParticleEmitter& p) {
    p.count = 260;
    p.area = {140, 12, 140};
    p.fallSpeed = 0.25f;
    p.size = 1.4f;
    p.color = {1, 1, 1, 0.45f};
  });

  // Three missiles from the battery in the west corner strike the fuel depot in the east corner.
  eng::GameObject& battery = in.engine.create("MissileBattery", &in.level);
  battery.transform().localPosition = {-30, 0, s.z + 5};
  model(in, battery, "Launcher", {0, 0, 0}, "launcher",
        [](models::MeshBuilder& b) { models::addLauncher(b, {kOlive.r, kOlive.g, kOlive.b}); });
  eng::GameObject& depot = in.engine.create("FuelDepot", &in.level);
  depot.transform().localPosition = {30, 0, s.z + 5};
  for (int i = 0; i < 3; ++i) {
    // A fuel tank filling its unit box, scaled with its collider.
    eng::GameObject& tank = model(in, depot, "MissileEnd", {0, 0.75f, 4.0f * static_cast<float>(i - 1)}, "fueltank",
                                  [](models::MeshBuilder& b) { models::addFuelTank(b); });
    tank.transform().localScale = {2.4f, 1.5f, 2.4f};
    tank.add<eng::BoxCollider>();

    eng::GameObject& missile = in.engine.create("Missile_" + std::to_string(i + 1), &battery);
    missile.transform().localPosition = {0, 1.6f, static_cast<float>(i - 1) * 0.6f};
    missile.transform().setLocalEulerAngles({-50, 90, 0});
    model(in, missile, "Body", {0, 0, 0}, "missile", [](models::MeshBuilder& b) { models::addMissile(b); });
    eng::GameObject& trail = in.engine.create("Trail", &missile);
    trail.setActive(false);
    trail.transform().localPosition = {0, 0, -1.2f};
    trail.addWith<eng::ParticleEmitter>([](eng::ParticleEmitter& p) {
      p.count = 60;
      p.area = {0.6f, 0.6f, 2.5f};
      p.fallSpeed = 0.1f;
      p.size = 0.25f;
      p.color = {0.8f, 0.8f, 0.8f, 0.7f};
    });
    missile.add<eng::Rigidbody>();
    missile.add<eng::SphereCollider>().radius = 0.4f;
    eng::AutoMover& mover = missile.add<eng::AutoMover>();
    mover.velocity = {0, 0, 16};
    mover.setEnabled(false);
    eng::ExplosiveFuse& charge = missile.add<eng::ExplosiveFuse>();
    charge.fuseTime = 0.05f;
    charge.radius = 4.0f;
    charge.hurtsPlayer = false;
    charge.sound = in.ctx.clips.sound("Explosion.Large");
    charge.setEnabled(false);
    game::ShootMissile& steering = missile.add<game::ShootMissile>();
    steering.target = tank;
    steering.trail = trail;
    steering.setEnabled(false);
    script.missile.emplace_back(mover);
  }

  // The gun fires by itself while the middle of the view rests on a plane.
  in.level.add<game::PlayerAutofire>().autofire = eng::Ref<game::Autofire>(in.refs.autofire);

  script.planesCamera = *camera.get<eng::Camera>();
  script.FadeOut = *in.fadeOut;
  script.FadeIn = *in.fadeIn;
  script.CloudsParticle = clouds;
  script.NumberfighterPlane = in.briefing.fighterPlanes;
  wireBriefing(in, script, game::Level_4_Controller::kCutSceneSeconds + game::Level_4_Controller::kFadeSeconds);
}

}  // namespace scenes::intros
