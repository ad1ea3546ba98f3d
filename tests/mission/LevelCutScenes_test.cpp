// Each level's cut-scene on the fixed 60 Hz clock: what its start shows, when
// the end of the intro animation ("StopCutSceneNow") starts the level and
// what that start switches, what Skip does in its level's order, and the
// second cut-scene that the agent's trigger sets off in levels 2 and 3.
#include <gtest/gtest.h>

#include "LevelScriptRig.h"
#include "mission/CheckCollision.h"
#include "mission/Level_1_Controller.h"
#include "mission/Level_2_Controller.h"
#include "mission/Level_3_Controller.h"
#include "mission/Level_5_Controller.h"
#include "mission/Level_6_Controller.h"
#include "mission/Level_7_Controller.h"
#include "mission/Level_8_Controller.h"
#include "mission/Level_9_Controller.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/InputState.h"

namespace {

using leveltest::after;
using leveltest::LevelRig;

// Reads the object's own active flag, not the hierarchy's, so a hidden parent does not change the
// answer.
bool shown(const eng::Ref<eng::GameObject>& o) { return o->activeSelf(); }

// The end of the intro animation, as ObjectController passes it up from a child.
void introAnimationEnds(LevelRig& rig) {
  // The relay is made under the level object on the first call and found again on later ones, so a
  // test may end the intro more than once without piling up children.
  eng::GameObject* relay = rig.levelObject->find("IntroRelay");
  if (!relay) relay = &rig.engine.create("IntroRelay", rig.levelObject);
  relay->sendMessageUpwards("StopCutSceneNow");
}

// Steps the rig until the level component is switched on and returns that frame. A result of 0
// means the wait ran out first, so a level that never starts fails the frame comparison.
std::uint64_t levelStartFrame(LevelRig& rig) {
  return rig.until([&] { return rig.level->enabled(); });
}

TEST(Level1CutSceneTest, TheHelicopterIntroFadesOutAndTheLevelStartsASecondLater) {
  LevelRig rig;
  // These live outside the callback because build() hands the script over only there; the callback
  // fills them by reference and the checks read them afterwards.
  eng::Ref<eng::GameObject> heli, effects, fadeOut, fadeIn;
  eng::AudioSource* rotor = nullptr;
  rig.build<game::Level_1_Controller>({"ab"}, [&](game::Level_1_Controller& s) {
    s.helicopter = heli = rig.object("Helicopter");
    rotor = &heli->add<eng::AudioSource>();
    s.HelicopterAudioSource = rotor;
    s.ImageEffects = effects = rig.object("ImageEffects");
    s.FadeOut = fadeOut = rig.object("FadeOut");
    s.FadeIn = fadeIn = rig.object("FadeIn");
  });
  rig.step();
  EXPECT_TRUE(shown(fadeIn) && shown(heli) && shown(effects));
  EXPECT_FALSE(shown(fadeOut));
  // Hidden by hand here, so that the last check can only pass if the level's start shows the
  // overlay a second time.
  fadeIn->setActive(false);  // the overlay hides itself once faded

  rig.runTo(30);
  introAnimationEnds(rig);
  EXPECT_TRUE(shown(fadeOut));
  EXPECT_FALSE(rig.level->enabled());
  // The wait counts from the frame in which the intro ended: one second is 60 frames, which puts
  // the start at about frame 90.
  EXPECT_EQ(levelStartFrame(rig), after(30, 1.0));
  EXPECT_EQ(rotor->volume, 0.0f);
  EXPECT_FALSE(shown(effects));
  EXPECT_FALSE(shown(heli));
  EXPECT_TRUE(shown(fadeIn));
}

TEST(Level1CutSceneTest, SkipShowsTheControlsAndStartsTheLevelAtOnce) {
  LevelRig rig;
  eng::Ref<eng::GameObject> heli;
  auto& script = rig.build<game::Level_1_Controller>({"a long line"}, [&](game::Level_1_Controller& s) {
    s.helicopter = heli = rig.object("Helicopter");
  });
  // By frame 20 the first line has been on screen since frame 13 with its voice playing, so the
  // panel and sound checks below see Skip take something away.
  rig.runTo(20);
  script.Skip();
  EXPECT_TRUE(script.skipped());
  EXPECT_TRUE(rig.controlsShown());
  EXPECT_FALSE(rig.panelShown());
  EXPECT_TRUE(rig.sounding().empty());
  // No frame is stepped after Skip, so the level has to be switched on inside the call and not by
  // a delayed step.
  EXPECT_TRUE(rig.level->enabled());
  EXPECT_FALSE(shown(heli));
  // The intro animation may still end: the level's start step runs again, harmlessly.
  introAnimationEnds(rig);
  rig.runTo(100);
  EXPECT_TRUE(rig.level->enabled());
}

// Level 2's intro character with the animator and footsteps the script takes from it.
struct Level2Scene {
  eng::Ref<eng::GameObject> character, companion, destination, spycam, fadeIn;
  eng::Animator* animator = nullptr;
  eng::AudioSource* steps = nullptr;
  eng::Animator* companionAnimator = nullptr;

  template <class S>
  void wire(LevelRig& rig, S& s) {
    s.Player = character = rig.object("IntroCharacter");
    animator = &character->add<eng::Animator>();
    // Set to true so that the later check for false shows the script ending the run, and not just
    // a flag nobody touched.
    animator->setBool("run", true);
    steps = &character->add<eng::AudioSource>();
    s.Spycam = spycam = rig.object("Spycam");
    s.FadeIn = fadeIn = rig.object("FadeIn");
    s.destinationParticle = destination = rig.object("Destination");
  }
};

// An agent that walks into the level's cut-scene trigger a frame after `at`.
void agentReachesTrigger(LevelRig& rig, std::uint64_t at) {
  eng::GameObject* door = nullptr;
  eng::GameObject* agent = nullptr;
  {
    // The batch holds both objects until their colliders and positions are set, and it closes
    // before the first frame runs.
    eng::Engine::Batch batch(rig.engine);
    door = &rig.engine.create("CutSceneTrigger", rig.levelObject);
    // The trigger stands 20 units from the agent, whose sphere has a radius of 0.3, so they cannot
    // touch until the agent is moved.
    door->transform().setPosition({0, 0, 20});
    door->add<eng::BoxCollider>().isTrigger = true;
    door->add<game::CheckCollision>();
    agent = &rig.engine.create("Agent");
    agent->transform().setPosition({0, 0, 0});
    agent->add<eng::Rigidbody>();
    agent->add<eng::SphereCollider>().radius = 0.3f;
  }
  rig.runTo(at);
  // The move happens between frames, so the contact is found in the next step: a call with 40
  // gives a trigger in frame 41.
  agent->transform().setPosition({0, 0, 20});
}

TEST(Level2CutSceneTest, TheAgentsTriggerStartsTheLevelSixSecondsLaterWithoutTheIntroEnding) {
  LevelRig rig;
  Level2Scene scene;
  rig.build<game::Level_2_Controller>({"ab"}, [&](game::Level_2_Controller& s) { scene.wire(rig, s); });
  rig.step();
  EXPECT_TRUE(shown(scene.fadeIn) && shown(scene.character));

  agentReachesTrigger(rig, 40);
  // The log line marks the frame of the contact; the waits below are measured from it, so it is
  // pinned to 41 before they are used.
  const std::uint64_t trigger = rig.until([&] { return !rig.logged("CollisionChecked").empty(); });
  ASSERT_EQ(trigger, 41u);
  // The reaction to the trigger comes in the contact's own frame: footsteps muted, and the run
  // pose exchanged for cover.
  EXPECT_EQ(scene.steps->volume, 0.0f);
  EXPECT_FALSE(scene.animator->getBool("run"));
  EXPECT_TRUE(scene.animator->getBool("cover"));

  // Both waits count from the trigger and do not add up: the spy view comes at about frame 101 and
  // the level at about 401, so the view lasts five seconds.
  EXPECT_EQ(rig.until([&] { return shown(scene.spycam); }), after(trigger, 1.0));
  EXPECT_FALSE(shown(scene.character));
  EXPECT_EQ(levelStartFrame(rig), after(trigger, 6.0));
  EXPECT_FALSE(shown(scene.spycam));
}

TEST(Level2CutSceneTest, TheTriggerAndTheIntroEndTogetherStartTheLevelTwice) {
  LevelRig rig;
  Level2Scene scene;
  rig.build<game::Level_2_Controller>({"ab"}, [&](game::Level_2_Controller& s) { scene.wire(rig, s); });
  agentReachesTrigger(rig, 40);
  // Frame 41 is the frame of the contact, so the trigger's sequence and the intro's end set off
  // from the same moment.
  rig.runTo(41);
  introAnimationEnds(rig);
  // The intro's end wins with its 1.5 s, at about frame 131, while the trigger's six-second start
  // is still pending and is not called off.
  EXPECT_EQ(levelStartFrame(rig), after(41, 1.5));
  EXPECT_FALSE(shown(scene.spycam));  // shown at 1 s, hidden by the first start
  // Both objects are put back to the opposite of what a start leaves behind, so the second start
  // at about frame 401 becomes visible.
  scene.spycam->setActive(true);
  scene.fadeIn->setActive(false);
  // The second start repeats its steps.
  EXPECT_EQ(rig.until([&] { return !shown(scene.spycam); }), after(41, 6.0));
  EXPECT_TRUE(shown(scene.fadeIn));
}

TEST(Level2CutSceneTest, SkipTakesTheIntroCharacterOffAndTheSecondCutSceneStillFollows) {
  LevelRig rig;
  Level2Scene scene;
  auto& script =
      rig.build<game::Level_2_Controller>({"a long line"}, [&](game::Level_2_Controller& s) { scene.wire(rig, s); });
  agentReachesTrigger(rig, 40);
  // Frame 45 is four frames after the contact, so Skip falls inside the trigger's one-second wait.
  rig.runTo(45);
  script.Skip();
  EXPECT_FALSE(shown(scene.character));
  EXPECT_TRUE(rig.level->enabled());
  EXPECT_TRUE(rig.controlsShown());
  // Skip starts the level but leaves the trigger's sequence running: the spy view still comes one
  // second after the contact and goes at six.
  EXPECT_EQ(rig.until([&] { return shown(scene.spycam); }), after(41, 1.0));
  EXPECT_EQ(rig.until([&] { return !shown(scene.spycam); }), after(41, 6.0));
}

TEST(Level3CutSceneTest, TheAgentsTriggerShowsTheSpyViewUntilSkip) {
  LevelRig rig;
  eng::Ref<eng::GameObject> character, effects, spycam, fadeIn;
  auto& script = rig.build<game::Level_3_Controller>({"ab"}, [&](game::Level_3_Controller& s) {
    s.Player = character = rig.object("IntroCharacter");
    character->add<eng::Animator>();
    s.cameraEffects = effects = rig.object("CameraEffects");
    s.Spycam = spycam = rig.object("Spycam");
    s.FadeIn = fadeIn = rig.object("FadeIn");
  });
  agentReachesTrigger(rig, 40);
  EXPECT_EQ(rig.until([&] { return shown(spycam); }), after(41, 1.0));
  EXPECT_TRUE(shown(effects));
  EXPECT_FALSE(shown(character));
  // Frame 1200 is far past the six seconds after which level 2 would start by itself; here the spy
  // view stays and the level waits.
  rig.runTo(1200);
  EXPECT_TRUE(shown(spycam));
  EXPECT_FALSE(rig.level->enabled());
  // Skip does the whole clean-up in one call: view and effects off, level on, with no frame
  // stepped before the checks.
  script.Skip();
  EXPECT_FALSE(shown(spycam));
  EXPECT_FALSE(shown(effects));
  EXPECT_TRUE(rig.level->enabled());
}

TEST(Level3CutSceneTest, TheIntroEndStartsTheLevelASecondLater) {
  LevelRig rig;
  eng::Ref<eng::GameObject> spycam;
  rig.build<game::Level_3_Controller>({"ab"}, [&](game::Level_3_Controller& s) {
    // The spy view begins shown here, so that hiding it at the level's start is a change the last
    // check can see.
    s.Spycam = spycam = rig.object("Spycam", true);
  });
  rig.runTo(10);
  introAnimationEnds(rig);
  EXPECT_EQ(levelStartFrame(rig), after(10, 1.0));
  EXPECT_FALSE(shown(spycam));
}

TEST(Level5CutSceneTest, TheRideStopsWhenTheIntroEndsAndTheLevelStartsAfterItsCamera) {
  LevelRig rig;
  eng::Ref<eng::GameObject> truck, camera, fadeIn;
  eng::AutoMover* wheel = nullptr;
  eng::Animator* ride = nullptr;
  eng::AudioSource* engineSound = nullptr;
  rig.build<game::Level_5_Controller>({"ab"}, [&](game::Level_5_Controller& s) {
    s.Truck = truck = rig.object("Truck");
    ride = &truck->add<eng::Animator>();
    engineSound = &truck->add<eng::AudioSource>();
    // The wheel is a child of the truck but reaches the script through the tyres list, which is
    // what the script switches off.
    wheel = &rig.engine.create("Wheel", truck.get()).add<eng::AutoMover>();
    s.tyres = {wheel};
    s.TruckCamera = camera = rig.object("TruckCamera", true);
    s.FadeIn = fadeIn = rig.object("FadeIn");
  });
  rig.step();
  EXPECT_TRUE(shown(truck) && shown(fadeIn));
  rig.runTo(60);
  introAnimationEnds(rig);
  // Sound, animation and wheels stop in the same call that ends the intro; only the camera and the
  // level's start wait.
  EXPECT_EQ(engineSound->volume, 0.0f);
  EXPECT_FALSE(ride->enabled());
  EXPECT_FALSE(wheel->enabled());
  EXPECT_TRUE(shown(camera));
  // 0.4 s is 24 frames, so the truck camera stays up from frame 60 to about frame 84 and goes in
  // the frame the level starts.
  EXPECT_EQ(levelStartFrame(rig), after(60, 0.4));
  EXPECT_FALSE(shown(camera));
}

TEST(Level5CutSceneTest, SkipStartsTheLevelAndStopsTheRide) {
  LevelRig rig;
  eng::AutoMover* wheel = nullptr;
  eng::Animator* ride = nullptr;
  auto& script = rig.build<game::Level_5_Controller>({"ab"}, [&](game::Level_5_Controller& s) {
    s.Truck = rig.object("Truck", true);
    ride = &s.Truck->add<eng::Animator>();
    wheel = &s.Truck->add<eng::AutoMover>();
    s.tyres = {wheel, nullptr};  // a missing wheel is passed over
  });
  // Frame 3 comes before the first briefing line, so the controls are shown by Skip and not by a
  // line running out.
  rig.runTo(3);
  script.Skip();
  EXPECT_TRUE(rig.level->enabled());
  EXPECT_FALSE(ride->enabled());
  EXPECT_FALSE(wheel->enabled());
  EXPECT_TRUE(rig.controlsShown());
}

TEST(Level6CutSceneTest, TheLevelStartsHalfASecondAfterTheSpyViewWithThePlayerProne) {
  LevelRig rig;
  eng::Ref<eng::GameObject> spy, effects, fadeIn;
  eng::InputState* input = nullptr;
  rig.build<game::Level_6_Controller>({"ab"}, [&](game::Level_6_Controller& s) {
    s.SpyCam = spy = rig.object("SpyCam");
    s.ImageEffects = effects = rig.object("ImageEffects");
    s.FadeIn = fadeIn = rig.object("FadeIn");
    input = &rig.engine.create("Player").add<eng::InputState>();
    // The input state is given to the level and not to the script, so the prone flag checked at
    // the end has to travel through the level.
    rig.level->_InputState = input;
  });
  rig.step();
  EXPECT_TRUE(shown(spy) && shown(effects) && shown(fadeIn));
  introAnimationEnds(rig);
  // The intro ends in frame 1, so half a second, or 30 frames, puts the start at about frame 31.
  EXPECT_EQ(levelStartFrame(rig), after(1, 0.5));
  EXPECT_FALSE(shown(spy));
  EXPECT_FALSE(shown(effects));
  EXPECT_TRUE(input->proneHold);
}

TEST(Level7CutSceneTest, TheLevelStartsInTheFrameAfterTheIntroEnds) {
  LevelRig rig;
  eng::Ref<eng::GameObject> character;
  rig.build<game::Level_7_Controller>({"ab"}, [&](game::Level_7_Controller& s) {
    s.Player = character = rig.object("IntroCharacter");
  });
  rig.runTo(50);
  EXPECT_TRUE(shown(character));
  introAnimationEnds(rig);
  // The script's wait is 0.01 s, less than one frame of 1/60 s, so the start falls in the next
  // step but not inside the call itself.
  EXPECT_EQ(levelStartFrame(rig), 51u);
  EXPECT_FALSE(shown(character));
}

TEST(Level8CutSceneTest, TheSpyViewEndsASecondAfterTheIntro) {
  LevelRig rig;
  eng::Ref<eng::GameObject> spy, effects;
  rig.build<game::Level_8_Controller>({"ab"}, [&](game::Level_8_Controller& s) {
    s.Spycam = spy = rig.object("Spycam");
    s.cameraEffects = effects = rig.object("CameraEffects");
  });
  rig.step();
  EXPECT_TRUE(shown(spy) && shown(effects));
  introAnimationEnds(rig);
  EXPECT_EQ(levelStartFrame(rig), after(1, 1.0));
  // The OR makes this fail if either object is still showing.
  EXPECT_FALSE(shown(spy) || shown(effects));
}

TEST(Level9CutSceneTest, WithoutACutSceneTheLevelStartsWithTheBriefing) {
  LevelRig rig;
  eng::Ref<eng::GameObject> fadeIn;
  rig.build<game::Level_9_Controller>({"ab"}, [&](game::Level_9_Controller& s) { s.FadeIn = fadeIn = rig.object("FadeIn"); });
  rig.step();
  // Enabling and starting are separate steps: the script switches the level on in frame 1, and the
  // level's own start has run by the end of frame 2.
  EXPECT_TRUE(rig.level->enabled());
  rig.step();
  EXPECT_TRUE(rig.level->started());
  EXPECT_TRUE(shown(fadeIn));
  // No receiver for the intro's end: the message is no error.
  introAnimationEnds(rig);
}

}  // namespace
