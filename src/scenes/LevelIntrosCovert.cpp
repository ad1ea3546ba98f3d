// The quiet intros: the spy camera over the lake (layout 6), the sniper's
// camp where a seated comrade is called to his feet (layout 7), the bridge
// over the river with its demolition expert (layout 8), and the straight
// run through the base with its exit gate (layout 9).
#include <algorithm>
#include <optional>

#include "mission/ActiveteAnimator.h"
#include "mission/CableRenderer.h"
#include "mission/EnableTweening.h"
#include "mission/Level_6_Controller.h"
#include "mission/Level_7_Controller.h"
#include "mission/Level_8_Controller.h"
#include "mission/Level_9_Controller.h"
#include "mission/LookAtTar.h"
#include "mission/MoveDestination.h"
#include "mission/ObjectController.h"
#include "mission/UVScroller_water.h"
#include "platform/kits/AutoMover.h"
#include "platform/kits/NavAgent.h"
#include "platform/kits/Tween.h"
#include "platform/physics/Collider.h"
#include "scenes/Build.h"
#include "models/Props.h"
#include "scenes/LevelIntros.h"
#include "scenes/MainBuild.h"

namespace scenes::intros {

namespace {

constexpr glm::vec4 kConcrete{0.55f, 0.55f, 0.52f, 1};

eng::AnimationClip scaleClip(double length, glm::vec3 from, glm::vec3 to, bool loop = false) {
  eng::AnimationClip c;
  c.length = length;
  c.loop = loop;
  c.tracks.push_back({"", eng::AnimatedProperty::Scale, {{0, from}, {length, to}}});
  return c;
}

// A spy camera's view: a tinted picture with a caption.
eng::GameObject& spyPicture(Intro& in, const std::string& name, glm::vec4 tint, std::string_view caption) {
  eng::GameObject& effects = overlay(in, name, tint);
  textLabel(effects, "Caption", in.ctx, caption, {40, 90, 400, 40}, 26, eng::ui::TextAlign::Left, {1, 1, 1, 0.9f});
  return effects;
}

// Where the first river ahead of (x, z), along +Z, crosses the line
// through it: the middle of its water there.
std::optional<float> riverCrossing(const content::Place& place, float x, float z) {
  std::optional<float> nearest;
  for (const content::Strip& river : place.rivers) {
    for (std::size_t i = 1; i < river.points.size(); ++i) {
      const content::Point& a = river.points[i - 1];
      const content::Point& b = river.points[i];
      if ((x < std::min(a[0], b[0])) || (x > std::max(a[0], b[0])) || a[0] == b[0]) continue;
      const float at = a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
      if (at > z && (!nearest || at < *nearest)) nearest = at;
    }
  }
  return nearest;
}

}  // namespace

void buildLakeWatch(Intro& in) {
  game::Level_6_Controller& script = in.level.add<game::Level_6_Controller>();
  introTimeline(in, 7.0);
  const glm::vec3 s = in.start;

  eng::GameObject& spy = viewCamera(in.level, "SpyCam", {s.x, 14, s.z - 6}, {28, -10, 0});
  spy.setActive(false);
  spy.add<eng::AutoMover>().angularVelocity = {0, 4, 0};  // a slow pan
  eng::GameObject& nightVision = spyPicture(in, "ImageEffects", {0.1f, 0.6f, 0.2f, 0.25f}, "mission.nightVision");

  // Its muddy shore and reeds, then the water.
  const content::Terrain& ground = in.ctx.content.looks.terrain(in.mission.terrain);
  const models::Rgb bank = glm::mix(models::rgb(ground.ground), models::Rgb(0.3f, 0.26f, 0.18f), 0.6f);
  model(in, in.level, "Shore", {s.x - 20, 0.0f, s.z + 6}, "shore-" + in.mission.terrain,
        [&](models::MeshBuilder& b) { models::addShore(b, {18, 12}, bank, models::rgb(ground.foliage)); });
  eng::GameObject& lake = prop(in.level, "Lake", {s.x - 20, 0.03f, s.z + 6}, {18, 1, 12}, {0.2f, 0.35f, 0.55f, 0.9f},
                               eng::ShapeKind::Plane);
  lake.get<eng::Shape>()->texture = "water";
  lake.add<game::UVScroller_water>();

  script.SpyCam = spy;
  script.ImageEffects = nightVision;
  script.FadeIn = *in.fadeIn;
  wireBriefing(in, script, 7.5);
}

void buildSniperCamp(Intro& in) {
  game::Level_7_Controller& script = in.level.add<game::Level_7_Controller>();

  // The comrade sits by the fire; standing up ends the intro. He goes by the
  // name the stand-up trigger looks for.
  const glm::vec3 seat = freeSpot(in, {{3, 0, 4}, {-3, 0, 4}, {3, 0, 1}, {-3, 0, 1}, {6, 0, 2}}, {0, 0, 8});
  eng::Figure& seated = figure(in, in.level, "Player", seat, "player");
  seated.squashMeans = eng::Figure::Squash::Sit;
  eng::GameObject& comrade = seated.object();
  comrade.setActive(false);
  comrade.addWith<eng::CapsuleCollider>([](eng::CapsuleCollider& c) {
    c.center = {0, 0.9f, 0};
    c.radius = 0.4f;
    c.height = 1.8f;
  });
  eng::AnimationClip standUp = scaleClip(1.5, {1, 0.62f, 1}, {1, 1, 1});
  standUp.events.push_back({1.5, "AnimationCompleted", {}});
  poseAnimator(comrade, "Sit", "Stand", "Sit", false, std::move(standUp),
               scaleClip(1.0, {1, 0.62f, 1}, {1, 0.62f, 1}, true));
  comrade.add<game::ObjectController>();
  eng::GameObject& fire = model(in, in.level, "Campfire", seat + glm::vec3(0, 0, 1.6f), "campfire",
                                [](models::MeshBuilder& b) { models::addCampfire(b); });
  fireSmoke(fire);
  eng::GameObject& embers = in.engine.create("Embers", &fire);
  embers.transform().localPosition = {0, 0.9f, 0};
  embers.addWith<eng::ParticleEmitter>([](eng::ParticleEmitter& p) {
    p.count = 14;
    p.area = {0.5f, 1.6f, 0.5f};
    p.fallSpeed = -1.4f;
    p.size = 0.05f;
    p.sway = 0.15f;
    p.color = {1.0f, 0.6f, 0.2f, 0.95f};
  });

  // The officer walks up to him; his hand's trigger stands him up.
  eng::GameObject& officer = figure(in, in.level, "Officer", seat + glm::vec3(0, 0, 8), "commander").object();
  eng::GameObject& spot = in.engine.create("OfficerSpot", &in.level);
  spot.transform().localPosition = seat + glm::vec3(0, 0, 1.2f);
  officer.add<eng::NavAgent>().speed = 1.5f;
  officer.add<game::MoveDestination>().Target = spot;
  officer.add<eng::Rigidbody>();
  eng::GameObject& hand = in.engine.create("Hand", &officer);
  hand.transform().localPosition = {0, 1.0f, 0.6f};
  hand.addWith<eng::BoxCollider>([](eng::BoxCollider& c) {
    c.isTrigger = true;
    c.size = {0.8f, 0.8f, 0.8f};
  });
  hand.add<game::ActiveteAnimator>();

  script.Player = comrade;
  script.FadeIn = *in.fadeIn;
  wireBriefing(in, script, 7.0);
}

void buildBridgeCharge(Intro& in) {
  game::Level_8_Controller& script = in.level.add<game::Level_8_Controller>();
  introTimeline(in, 7.0);

  // The bridge carries the road on from the start over the place's river,
  // its middle over the water; without a river it stands where the road
  // would meet one.
  constexpr float kWalk = 14.0f;
  const glm::vec3 from =
      freeSpot(in, {{-2, 0, 1}, {2, 0, 1}, {-6, 0, 1}, {6, 0, 1}, {-10, 0, 1}, {10, 0, 1}}, {0, 0, kWalk});
  const models::BridgeShape shape;
  const std::optional<float> river = riverCrossing(in.ctx.content.looks.place(in.number), from.x, from.z);
  eng::GameObject& bridge = in.engine.create("Bridge", &in.level);
  bridge.transform().localPosition = {from.x, 0, river.value_or(from.z + kWalk + 5)};
  // Solid where it is drawn.
  const models::Rgb stone{kConcrete.r, kConcrete.g, kConcrete.b};
  model(in, bridge, "Span", {0, 0, 0}, "bridge", [&](models::MeshBuilder& b) { models::addBridge(b, shape, stone); });
  models::MeshBuilder measure;
  int part = 0;
  for (const models::Solid& s : models::addBridge(measure, shape, stone)) {
    eng::GameObject& o = in.engine.create("Solid_" + std::to_string(++part), &bridge);
    o.transform().localPosition = s.centre;
    o.transform().setLocalEulerAngles(s.euler);
    o.addWith<eng::BoxCollider>([&](eng::BoxCollider& c) { c.size = s.size; });
  }
  // The charge goes on the near pillar's side; the expert comes in under the
  // deck from the bank beside the ramp, clear of it, from whichever side is
  // free of the arena's blocks.
  const glm::vec3 centre = bridge.transform().localPosition;
  const float pillarZ = -shape.pillarsApart / 2;
  auto chargeOn = [&](float side) { return glm::vec3(side * (shape.width * 0.19f + 0.45f), 0, pillarZ); };
  auto walkFrom = [&](float side) { return glm::vec3(side * (shape.width / 2 + 6), 0, pillarZ - 3.5f); };
  float side = 1.0f;
  if (!clearLine(in, centre + walkFrom(side), centre + chargeOn(side), 0.5f)) side = -1.0f;
  eng::GameObject& chargePoint = in.engine.create("ChargePoint", &bridge);
  chargePoint.transform().localPosition = chargeOn(side);
  const glm::vec3 walkStart = centre + walkFrom(side);

  eng::GameObject& spy =
      viewCamera(in.level, "Spycam", centre + chargeOn(side) + glm::vec3(side * 9, 8, -10), {0, 0, 0});
  spy.setActive(false);
  spy.add<game::LookAtTar>().target = chargePoint;
  eng::GameObject& effects = spyPicture(in, "CameraEffects", {0.5f, 0.5f, 0.55f, 0.25f}, "mission.bridgeCamera");

  // The expert walks to the pillar, paying out the detonator wire from the plunger.
  eng::GameObject& plunger =
      prop(in.level, "Plunger", walkStart + glm::vec3(side * 1, 0.3f, -1), {0.5f, 0.6f, 0.4f}, {0.8f, 0.6f, 0.1f, 1});
  eng::GameObject& expert = figure(in, in.level, "DemolitionExpert", walkStart, "expert").object();
  expert.setActive(false);
  expert.add<eng::NavAgent>().speed = 3.0f;  // at the pillar before the charge goes off
  expert.add<game::MoveDestination>().Target = chargePoint;
  eng::GameObject& spool = in.engine.create("Spool", &expert);
  spool.transform().localPosition = {0.3f, 0.9f, 0};
  eng::GameObject& wire = in.engine.create("DetonatorWire", &expert);
  wire.add<eng::LineRenderer>().color = {0.8f, 0.1f, 0.1f, 1};
  wire.addWith<game::CableRenderer>([&](game::CableRenderer& c) {
    c.cableStart = plunger;
    c.cableEnd = spool;
  });

  script.cameraEffects = effects;
  script.Spycam = spy;
  script.FadeIn = *in.fadeIn;
  script.AgentForBombPlant = expert;
  countDeaths(in, script);
  wireBriefing(in, script, 8.0);
}

void buildBaseRun(Intro& in) {
  game::Level_9_Controller& script = in.level.add<game::Level_9_Controller>();
  const glm::vec3 s = in.start;

  // The exit gate swings open when the goal marker appears.
  eng::GameObject& gate = in.engine.create("ExitGate", &in.level);
  gate.transform().localPosition = {s.x - 2, 0, s.z + 11};
  prop(gate, "Post", {0, 0.6f, 0}, {0.4f, 1.2f, 0.4f}, {0.7f, 0.1f, 0.1f, 1});
  eng::GameObject& pole = in.engine.create("Pole", &gate);
  pole.transform().localPosition = {0, 1.1f, 0};
  prop(pole, "Arm", {3, 0, 0}, {6, 0.15f, 0.15f}, {0.9f, 0.9f, 0.9f, 1});
  eng::Tween& swing = pole.addWith<eng::Tween>([](eng::Tween& t) {
    t.property = eng::TweenProperty::Rotation;
    t.from = {0, 0, 0};
    t.to = {0, 0, 80};
    t.duration = 1.5;
    t.ease = eng::Ease::InOutQuad;
  });
  swing.setEnabled(false);

  eng::GameObject& goal = destination(in, {s.x, 0, s.z + 8});
  goal.addWith<game::EnableTweening>([&](game::EnableTweening& e) { e._TweenToEnable = {swing}; });

  script.FadeIn = *in.fadeIn;
  script.DestinationParticle = goal;
  countDeaths(in, script);
  wireBriefing(in, script, 0.0);
}

}  // namespace scenes::intros
