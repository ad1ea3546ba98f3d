// The intros that open on the ground: the agent at the gate (layouts 2 and
// 3, with a spy view of the gate and a goal marker) and the truck ride
// through the barrier (layout 5).
#include "mission/CheckCollision.h"
#include "mission/Level_2_Controller.h"
#include "mission/Level_3_Controller.h"
#include "mission/Level_5_Controller.h"
#include "mission/LookAtTar.h"
#include "mission/MoveDestination.h"
#include "mission/TruckController.h"
#include "platform/kits/NavAgent.h"
#include "platform/physics/Collider.h"
#include "scenes/Build.h"
#include "models/Props.h"
#include "scenes/LevelIntros.h"
#include "scenes/MainBuild.h"

namespace scenes::intros {

namespace {

constexpr glm::vec4 kCivilian{0.2f, 0.2f, 0.24f, 1};
// Units per second. On a straight path the agent covers the 11.5 units to his stop in about 3.8 s,
// which has to fit within the intro times set by the callers.
constexpr float kAgentSpeed = 3.0f;

// Track names are resolved from the object that holds the animator: an empty name moves that
// object itself, while "Body" or "Pole" moves the child of that name. Renaming such a child breaks
// its clip.
eng::AnimationClip clip(double length, std::vector<eng::AnimationTrack> tracks, bool loop = false) {
  eng::AnimationClip c;
  c.length = length;
  c.loop = loop;
  c.tracks = std::move(tracks);
  return c;
}

// Two running steps on the mission's ground, for a looping player.
eng::ClipRef runningSteps(Intro& in) {
  const std::string step = content::footstepSound(in.mission.terrain);
  const std::vector<eng::ClipRef> takes = in.ctx.clips.takes(step);
  // The second foot uses another take of the same ground when there is one. With a single take
  // both steps share it.
  const std::string other = takes.size() > 1 ? takes[1]->name : step;
  // The second step falls at 0.32 s of a 0.64 s loop, so the gap across the seam equals the gap
  // inside it and the run keeps an even beat.
  return in.ctx.clips.composed("Run." + in.mission.terrain, {{step, 0.0, 1.0f}, {other, 0.32, 0.9f}}, 0.64);
}

// The intro character who runs in and takes cover, the agent who walks to
// the gate, and the gate's trigger that starts the second cut-scene.
struct AgentRun {
  // Plain pointers to objects the engine created. agentRun sets all three before it returns, so
  // the callers dereference them unchecked.
  eng::GameObject* character = nullptr;
  eng::GameObject* agent = nullptr;
  eng::GameObject* spycam = nullptr;
};

AgentRun agentRun(Intro& in) {
  AgentRun out;
  // The character runs ahead past the start point, the agent walks to a
  // gate of his own; both where the arena leaves them room.
  const glm::vec3 runFrom = freeSpot(in, {{3, 0, -4}, {-3, 0, -4}, {3, 0, 0}, {-3, 0, 0}}, {0, 0, 9});
  // The same 9 units are given to freeSpot as the stretch to keep clear, so change both together.
  // The clip below covers them in 4 s, 2.25 units a second.
  const glm::vec3 runTo = runFrom + glm::vec3(0, 0, 9);
  eng::GameObject& character = figure(in, in.level, "IntroCharacter", runFrom, "player").object();
  character.setActive(false);
  character.addWith<eng::AudioSource>([&](eng::AudioSource& a) {
    a.clip = runningSteps(in);
    a.loop = true;
    a.playOnAwake = true;
  });
  // The clips come in the opposite order to the state names: the first is the drop into Cover,
  // squashing the figure to 0.6 of its height in half a second, and the second is the Run from
  // runFrom to runTo. Cover follows when "cover" turns true.
  eng::Animator& animator = poseAnimator(
      character, "Run", "Cover", "cover", true,
      clip(0.5, {{"", eng::AnimatedProperty::Scale, {{0, {1, 1, 1}}, {0.5, {1, 0.6f, 1}}}}}),
      clip(4.0, {{"", eng::AnimatedProperty::Position, {{0, runFrom}, {4.0, runTo}}}}));
  animator.setBool("run", true);

  constexpr float kWalk = 10.0f;
  const glm::vec3 agentFrom = freeSpot(in,
                                       {{-6, 0, 5}, {6, 0, 5}, {-10, 0, 3}, {10, 0, 3}, {-14, 0, 2}, {14, 0, 2},
                                        {-18, 0, 2}, {18, 0, 2}, {-3, 0, 2}, {0, 0, 14}},
                                       {0, 0, kWalk + 1.5f});
  // The gate is placed from the agent's start, so it moves with whichever spot was free. A start
  // at z = 5 puts the gate at z = 15 and his stop at z = 16.5, which is why the clear stretch
  // asked for above is kWalk + 1.5.
  const glm::vec3 gateAt = agentFrom + glm::vec3(0, 0, kWalk);
  eng::GameObject& gate = in.engine.create("Gate", &in.level);
  gate.transform().localPosition = gateAt;
  prop(gate, "PostLeft", {-2.5f, 1.5f, 0}, {0.4f, 3, 0.4f}, kCivilian);
  prop(gate, "PostRight", {2.5f, 1.5f, 0}, {0.4f, 3, 0.4f}, kCivilian);
  eng::GameObject& trigger = in.engine.create("GateTrigger", &gate);
  trigger.transform().localPosition = {0, 1, 0};
  trigger.addWith<eng::BoxCollider>([](eng::BoxCollider& c) {
    c.isTrigger = true;
    // Centred 1 unit up, the box reaches from the ground to 2 units and 1 unit either side of the
    // gate line. Its width of 4 fits between the posts, whose inner faces are 4.6 apart.
    c.size = {4, 2, 2};
  });
  trigger.add<game::CheckCollision>();
  eng::GameObject& spot = in.engine.create("GateSpot", &gate);
  // Beyond the trigger's far face at z = 1, so the agent has to walk through the box to get here.
  // A spot before the gate could leave him short of it.
  spot.transform().localPosition = {0, 0, 1.5f};

  // The name is what the trigger looks for.
  eng::GameObject& agent = figure(in, in.level, "Agent", agentFrom, "agent").object();
  agent.add<eng::NavAgent>().speed = kAgentSpeed;
  agent.add<game::MoveDestination>().Target = spot;
  agent.add<eng::Rigidbody>();
  agent.addWith<eng::CapsuleCollider>([](eng::CapsuleCollider& c) {
    // Half of the height, which puts the capsule's foot at the figure's own origin on the ground.
    c.center = {0, 0.9f, 0};
    c.radius = 0.35f;
    c.height = 1.8f;
  });

  // The spy camera: the first place with a clear view of the gate.
  glm::vec3 cameraAt = gateAt + glm::vec3(-10, 6, -6);
  // The offsets are in order of preference and the first unblocked one wins. If all are blocked,
  // cameraAt keeps its initial value, the first offset, and the view may be obstructed.
  for (glm::vec3 offset : {glm::vec3(-10, 6, -6), glm::vec3(10, 6, -6), glm::vec3(-8, 7, -10), glm::vec3(8, 7, -10),
                           glm::vec3(0, 9, -12), glm::vec3(0, 9, 12)})
    if (clearLine(in, gateAt + offset, gateAt + glm::vec3(0, 1, 0), 0.2f)) {
      cameraAt = gateAt + offset;
      break;
    }
  eng::GameObject& spycam = viewCamera(in.level, "Spycam", cameraAt, {0, 0, 0});
  spycam.setActive(false);
  // This turns the camera, so its initial rotation is left at zero. It follows the agent, although
  // the clear line was measured to the gate he is heading for.
  spycam.add<game::LookAtTar>().target = agent;

  out.character = &character;
  out.agent = &agent;
  out.spycam = &spycam;
  return out;
}

}  // namespace

void buildAgentGate(Intro& in) {
  game::Level_2_Controller& script = in.level.add<game::Level_2_Controller>();
  const AgentRun run = agentRun(in);
  introTimeline(in, 9.0);

  // The goal, and a companion who sits by it until the fifth enemy is down.
  const glm::vec3 s = in.start;
  eng::GameObject& goal = destination(in, {s.x, 0, s.z + 8});
  eng::Figure& sitting = figure(in, in.level, "Companion", {s.x + 2.5f, 0, s.z + 8}, "comrade");
  // The pose clips below only change the figure's height. This makes a reduced height show as
  // sitting.
  sitting.squashMeans = eng::Figure::Squash::Sit;
  eng::GameObject& companion = sitting.object();
  // Sit holds the height at 0.62 with a single looping key. When "Sit" turns false, Stand raises
  // it to 1 in 0.8 s, starting from the same 0.62 so that the change of state shows no jump.
  eng::Animator& pose = poseAnimator(companion, "Sit", "Stand", "Sit", false,
                                     clip(0.8, {{"", eng::AnimatedProperty::Scale, {{0, {1, 0.62f, 1}}, {0.8, {1, 1, 1}}}}}),
                                     clip(1.0, {{"", eng::AnimatedProperty::Scale, {{0, {1, 0.62f, 1}}}}}, true));
  // The player reference can be empty, in which case the companion simply keeps his facing.
  if (in.refs.player) companion.add<game::LookAtTar>().target = *in.refs.player;

  script.Player = *run.character;
  script.CompanionAnimator = pose;
  script.destinationParticle = goal;
  script.Spycam = *run.spycam;
  script.FadeIn = *in.fadeIn;
  countDeaths(in, script);
  wireBriefing(in, script, 10.5);
}

void buildSpyDepot(Intro& in) {
  game::Level_3_Controller& script = in.level.add<game::Level_3_Controller>();
  const AgentRun run = agentRun(in);
  introTimeline(in, 10.0);

  // The spy camera's picture: a green cast with scan lines.
  eng::GameObject& effects = overlay(in, "CameraEffects", {0.1f, 0.35f, 0.15f, 0.22f});
  // The lines start at 30 and repeat every 60, so the twelfth is at 690 and ends at 693, inside
  // the 720 high canvas.
  for (int i = 0; i < 12; ++i)
    panel(effects, "ScanLine_" + std::to_string(i + 1), {0, 30.0f + 60.0f * static_cast<float>(i), 1280, 3},
          {0, 0, 0, 0.35f})
        .get<eng::ui::Image>()
        ->raycastTarget = false;  // a picture: touches go through to the controls
  textLabel(effects, "Caption", in.ctx, "mission.spyCamera", {40, 90, 300, 40}, 26, eng::ui::TextAlign::Left,
            {1, 0.3f, 0.3f, 1});

  script.Player = *run.character;
  script.cameraEffects = effects;
  script.Spycam = *run.spycam;
  script.FadeIn = *in.fadeIn;
  script.destinationParticle = destination(in, {in.start.x, 0, in.start.z + 8});
  countDeaths(in, script);
  wireBriefing(in, script, 11.0);
}

void buildTruckRide(Intro& in) {
  game::Level_5_Controller& script = in.level.add<game::Level_5_Controller>();
  constexpr double kRide = 14.5;  // the truck's timeline ends at 14 s
  introTimeline(in, kRide);
  const glm::vec3 s = in.start;
  // The truck's lane; the barrier, cameras and drop-off are all placed relative to it.
  const float road = s.z + 3;

  // The truck drives east along the south edge, stops at the barrier, and goes on when it opens.
  eng::GameObject& truck = in.engine.create("Truck", &in.level);
  truck.setActive(false);
  truck.transform().localPosition = {-38, 0, road};
  // The quarter turn points the truck's own +Z east, so the forward velocity below moves it along
  // +X. From x = -38 to the barrier at x = -20 is 18 units, 6 s at speed 3.
  truck.transform().setLocalEulerAngles({0, 90, 0});
  // A separate child for the bounce to move, since the truck's own position belongs to the drive.
  // The wheels and the passenger hang on the truck itself and so do not bounce.
  eng::GameObject& body = in.engine.create("Body", &truck);
  model(in, body, "Truck", {0, 0, 0}, "truck-without-wheels",
        [](models::MeshBuilder& b) { models::addTruck(b, {kOlive.r, kOlive.g, kOlive.b}, false, false); });
  eng::AutoMover& drive = truck.add<eng::AutoMover>();
  drive.velocity = {0, 0, 3};
  drive.setEnabled(false);
  // The drive comes first and the four wheels are appended below. The truck's controller gets all
  // five, the level script's tyres only the wheels.
  std::vector<eng::Ref<eng::AutoMover>> movers{drive};
  for (const auto& [name, at] : {std::pair{"WheelFrontLeft", glm::vec3(-1.2f, 0.45f, 2.0f)},
                                 std::pair{"WheelFrontRight", glm::vec3(1.2f, 0.45f, 2.0f)},
                                 std::pair{"WheelRearLeft", glm::vec3(-1.2f, 0.45f, -1.8f)},
                                 std::pair{"WheelRearRight", glm::vec3(1.2f, 0.45f, -1.8f)}}) {
    eng::GameObject& wheel = prop(truck, name, at, {0.35f, 0.9f, 0.9f}, {0.1f, 0.1f, 0.1f, 1}, eng::ShapeKind::Cylinder);
    eng::AutoMover& spin = wheel.add<eng::AutoMover>();
    // Degrees a second, matched to the drive: a wheel of radius 0.45 rolling at 3 units a second
    // turns 3 / 0.45 = 6.67 radians, about 382 degrees. Change the two speeds together.
    spin.angularVelocity = {380, 0, 0};
    spin.setEnabled(false);
    movers.emplace_back(spin);
    script.tyres.emplace_back(spin);
  }
  truck.addWith<eng::AudioSource>([&](eng::AudioSource& a) {
    a.clip = in.ctx.clips.sound("Vehicle.Truck");
    a.loop = true;
    a.playOnAwake = true;
  }).setEnabled(false);
  eng::Animator& bounce = truck.add<eng::Animator>();
  // The first and last keys are equal, so the half-second loop repeats without a jerk.
  bounce.states.push_back(
      clip(0.5, {{"Body", eng::AnimatedProperty::Position, {{0, {0, 0, 0}}, {0.25, {0, 0.05f, 0}}, {0.5, {0, 0, 0}}}}},
           true));
  eng::Figure& rider = figure(in, truck, "Passenger", {0, 0.87f, -1.5f}, "comrade");
  rider.sit = 1.0f;
  eng::GameObject& passenger = rider.object();

  eng::GameObject& barrier = in.engine.create("Barrier", &in.level);
  // The post stands 3 units south of the lane and the arm is 6 long, so the closed arm reaches
  // from road - 3 to road + 3, across the truck's path.
  barrier.transform().localPosition = {-20, 0, road - 3};
  prop(barrier, "Post", {0, 0.6f, 0}, {0.4f, 1.2f, 0.4f}, {0.7f, 0.1f, 0.1f, 1});
  // An empty hinge at the top of the post. The arm is offset by half its length, so turning the
  // hinge swings it about its end; at -80 degrees the far tip rises to about 7 units.
  eng::GameObject& pole = in.engine.create("Pole", &barrier);
  pole.transform().localPosition = {0, 1.1f, 0};
  prop(pole, "Arm", {0, 0, 3}, {0.15f, 0.15f, 6}, {0.9f, 0.9f, 0.9f, 1});
  eng::Animator& opening = barrier.add<eng::Animator>();
  opening.states.push_back(
      clip(1.2, {{"Pole", eng::AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {1.2, {-80, 0, 0}}}}}));
  // Held back until the truck has reached the barrier; enabled from the start, the arm would lift
  // at once.
  opening.setEnabled(false);

  eng::GameObject& rideCamera = viewCamera(in.level, "TruckCamera", {-30, 3.5f, road - 8}, {10, 0, 0});
  rideCamera.add<game::LookAtTar>().target = truck;
  // A bare position with no camera of its own, given to the truck's controller as the second place
  // for the ride camera.
  eng::GameObject& secondView = in.engine.create("CameraSecondView", &in.level);
  secondView.transform().localPosition = {-14, 4, road + 9};
  eng::GameObject& dropOff = in.engine.create("DropOff", &in.level);
  dropOff.transform().localPosition = {-4, 0, road + 2};

  // This has to follow the wheel loop, because the list of movers is handed over as it stands
  // here.
  truck.addWith<game::TruckController>([&](game::TruckController& t) {
    t._ControllerScripts = movers;
    t._barrier_Pole_Animator = opening;
    t.Camera = rideCamera;
    t.camera2ndPosition = secondView;
    t.player = passenger;
    t.playerStratPosition = dropOff;
  });

  script.Truck = truck;
  script.TruckCamera = rideCamera;
  script.FadeIn = *in.fadeIn;
  wireBriefing(in, script, kRide + 0.4);
}

}  // namespace scenes::intros
