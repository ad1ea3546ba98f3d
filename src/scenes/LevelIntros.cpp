// The common part of every level intro: the level's canvas with its
// briefing panel, fades and Skip button, the intro timeline, the goal
// marker, and the choice of layout.
#include "scenes/LevelIntros.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "mission/Destination.h"
#include "mission/DestroyObject.h"
#include "mission/LevelStarter.h"
#include "mission/MyTime.h"
#include "mission/ObjectController.h"
#include "mission/TypingText.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/ScreenFade.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"
#include "scenes/MainBuild.h"
#include "state/SaveKeys.h"

namespace scenes {

namespace intros {

namespace {

// Turns a level template into a scripted level and supplies the building blocks that the layouts
// share. addLevelIntro() removes the plain starter, fills an Intro with the mission's data, canvas
// and fades, and passes it to the builder for the briefing's layout. The builders use the helpers
// here for cameras, models, timelines and goal markers, and end with wireBriefing(). Canvas
// children are drawn in the order they are made, so the order of these calls decides what covers
// what.
constexpr Color kBriefingPanel{0.02f, 0.05f, 0.03f, 0.78f};
constexpr Color kBriefingText{0.55f, 1.0f, 0.6f, 1.0f};

// Starts as a hidden overlay already at its `from` alpha, so a script only has to activate the
// object to run the fade.
eng::GameObject& fade(Intro& in, const std::string& name, float from, float to, double seconds, double hideAfter) {
  eng::GameObject& o = overlay(in, name, {0, 0, 0, from});
  eng::ui::Image& picture = *o.get<eng::ui::Image>();
  picture.raycastTarget = false;
  o.addWith<eng::ui::ScreenFade>([&](eng::ui::ScreenFade& f) {
    f.fromAlpha = from;
    f.toAlpha = to;
    f.seconds = seconds;
    f.hideAfter = hideAfter;
  });
  return o;
}

// The language the player chose (saved by the menu's Localization), if the
// game offers it; English otherwise.
std::string playerLanguage(const Intro& in) {
  const eng::SaveStore* store = in.engine.find<eng::SaveStore>();
  const std::string saved = store ? game::save::get(*store, game::save::kLanguage) : "";
  // The saved code is checked against the texts on offer instead of being used as it is, so an
  // unknown or outdated value gives English, not a briefing without lines.
  return in.ctx.content.texts.offers(saved) ? saved : "en";
}

// The countdown of a timed mission, shown at the top of the screen.
void addTimer(Intro& in, int seconds) {
  // The clock sits under the level, while its plate and figures sit on the intro canvas; the
  // reference set below joins them.
  eng::GameObject& clock = in.engine.create("MissionTimer", &in.level);
  // Wide enough for all five figures on one line, on a plate over the sky.
  eng::GameObject& plate = panel(*in.canvas, "TimerPlate", {390, 10, 500, 48}, {0.0f, 0.0f, 0.0f, 0.45f});
  // Lets touches and clicks pass through the plate to what lies beneath.
  plate.get<eng::ui::Image>()->raycastTarget = false;
  eng::ui::Text& display =
      label(*in.canvas, "Timer", "", {390, 10, 500, 48}, 30, eng::ui::TextAlign::Center, {1, 0.85f, 0.3f, 1});
  clock.addWith<game::MyTime>([&](game::MyTime& t) {
    t.levelTime = static_cast<float>(seconds);
    t.timeDisplayText = display;
  });
}

}  // namespace

// Position and angles are relative to `parent`, so a camera under a moving object rides along. It
// is left active; a layout that wants the view later has to switch it off itself.
eng::GameObject& viewCamera(eng::GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 euler) {
  eng::GameObject& o = parent.engine().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().setLocalEulerAngles(euler);
  eng::Camera& camera = o.add<eng::Camera>();
  // Above the scene's intro camera; level with the player's, which comes
  // first in the scene and so is drawn once the level has started.
  camera.depth = 0;
  // Matches the scene's intro camera. The player's camera reaches only 120, so cut-scenes can show
  // things farther off than play does.
  camera.farClip = 400.0f;
  return o;
}

eng::GameObject& overlay(Intro& in, const std::string& name, glm::vec4 color) {
  eng::GameObject& o = fill(*in.canvas, name, {color.r, color.g, color.b, color.a});
  o.get<eng::ui::Image>()->raycastTarget = false;
  o.setActive(false);
  return o;
}

eng::GameObject& model(Intro& in, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                       const std::string& key, const std::function<void(models::MeshBuilder&)>& build) {
  eng::GameObject& o = in.engine.create(name, &parent);
  o.transform().localPosition = at;
  // The key alone identifies the mesh: a second call with the same key gets the first mesh,
  // whatever its `build` would do. Different shapes need different keys.
  o.add<eng::MeshShape>().mesh = in.ctx.models().made(key, build);
  return o;
}

eng::Figure& figure(Intro& in, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                    const std::string& look) {
  eng::GameObject& o = in.engine.create(name, &parent);
  o.transform().localPosition = at;
  return gameplay::addFigure(o, in.ctx.models().soldier(look));
}

eng::GameObject& introTimeline(Intro& in, double seconds, std::vector<eng::AnimationTrack> tracks) {
  eng::GameObject& o = in.engine.create("IntroAnimation", &in.level);
  o.add<game::ObjectController>();
  eng::AnimationClip clip;
  clip.name = "Intro";
  clip.length = seconds;
  clip.tracks = std::move(tracks);
  // Placed exactly at the clip's end, so changing `seconds` also moves the moment at which the
  // cut-scene is reported over. The ObjectController added above is there to take this event.
  clip.events.push_back({seconds, "AnimationCompleted", {}});
  o.add<eng::Animator>().states.push_back(std::move(clip));
  return o;
}

eng::GameObject& destination(Intro& in, glm::vec3 at) {
  eng::GameObject& marker = in.engine.create("Destination", &in.level);
  marker.transform().localPosition = at;
  // Also switches off the Goal trigger beneath it, so the mission cannot be ended here before a
  // script shows the marker.
  marker.setActive(false);
  prop(marker, "Beacon", {0, 2.5f, 0}, {1.2f, 2.5f, 1.2f}, {0.2f, 1.0f, 0.35f, 0.45f}, eng::ShapeKind::Cylinder);
  eng::ParticleEmitter& sparks = marker.add<eng::ParticleEmitter>();
  sparks.count = 120;
  sparks.area = {3, 6, 3};
  sparks.fallSpeed = -1.2f;  // rising
  sparks.color = {0.4f, 1.0f, 0.5f, 0.9f};
  eng::GameObject& goal = in.engine.create("Goal", &marker);
  // Half the trigger's height of 3, so the box reaches from the marker's base up to 3 and 1.5 to
  // each side.
  goal.transform().localPosition = {0, 1.5f, 0};
  goal.addWith<eng::BoxCollider>([](eng::BoxCollider& c) {
    c.isTrigger = true;
    c.size = {3, 3, 3};
  });
  goal.add<game::Destination>();
  return marker;
}

// The two names are written into the clips here, whatever names they came with, because the
// transition finds its states by name. There is only the transition from `from` to `to`; nothing
// leads back.
eng::Animator& poseAnimator(eng::GameObject& o, const std::string& from, const std::string& to,
                            const std::string& parameter, bool value, eng::AnimationClip toClip,
                            eng::AnimationClip fromClip) {
  eng::Animator& animator = o.add<eng::Animator>();
  fromClip.name = from;
  // Without a clip of its own, the `from` state becomes an empty one-second loop that simply
  // waits. A clip that has a length keeps its own length and loop setting.
  if (fromClip.length <= 0) {
    fromClip.length = 1.0;
    fromClip.loop = true;
  }
  toClip.name = to;
  animator.states = {std::move(fromClip), std::move(toClip)};
  animator.defaultState = from;
  animator.transitions.push_back({from, to, {{parameter, value, false}}, false});
  // Starts the parameter at the opposite value, so that the transition is not already met at the
  // start. With `value` false, the parameter begins true and the switch comes when a script sets
  // it to false.
  animator.setBool(parameter, !value);
  return animator;
}

// Samples points along the line and tests each against the arena's edges and the blocks. The arena
// is taken as centred on the origin, and `margin` both shrinks the arena and widens the blocks, so
// it stands for half the width of whatever moves along the line.
bool clearLine(const Intro& in, glm::vec3 a, glm::vec3 b, float margin) {
  const float halfX = in.mission.arenaSize[0] / 2 - margin, halfZ = in.mission.arenaSize[1] / 2 - margin;
  // The division is cut down to a whole number, so points can lie somewhat more than 0.25 apart: a
  // line of 1.1 gives 4 steps of 0.275 and 5 points. The minimum of 1 avoids dividing by zero when
  // a and b are the same.
  const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.25f));
  for (int i = 0; i <= steps; ++i) {
    const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
    if (std::abs(p.x) > halfX || std::abs(p.z) > halfZ) return false;
    for (const content::ArenaBlock& block : in.mission.blocks) {
      // A turned block is taken at its widest.
      const bool turned = std::fmod(std::abs(block.yaw), 180.0f) > 1.0f;
      // For a block 6 by 1 turned by 90 degrees, both half sizes become 3 plus the margin. That
      // may refuse a free spot beside the block's thin side.
      const float wide = std::max(block.size[0], block.size[2]) / 2;
      const float hx = (turned ? wide : block.size[0] / 2) + margin;
      const float hz = (turned ? wide : block.size[2] / 2) + margin;
      // The block is taken to stand on the ground at height 0; its own `at[1]` is not read. With a
      // margin of 0.8, a point at 0.9 is stopped by a block 0.5 high, since 0.9 is below 1.3,
      // while a point at 1.5 passes over it.
      if (std::abs(p.x - block.at[0]) < hx && std::abs(p.z - block.at[2]) < hz && p.y < block.size[1] + margin)
        return false;
    }
  }
  return true;
}

// Offsets are tried in the order given, so list the preferred one first, and give at least one,
// because the fallback reads the first entry. The fallback is returned although its walk is
// blocked.
glm::vec3 freeSpot(const Intro& in, std::initializer_list<glm::vec3> offsets, glm::vec3 run, float margin) {
  constexpr glm::vec3 kWaist{0, 0.9f, 0};
  for (glm::vec3 offset : offsets) {
    const glm::vec3 from = in.start + offset;
    // The walk is tested at waist height, but the spot is returned on the ground. With the start
    // at (0, 0, 10), offset (2, 0, 0) and run (0, 0, 8), the line from (2, 0.9, 10) to (2, 0.9,
    // 18) is checked and (2, 0, 10) is returned.
    if (clearLine(in, from + kWaist, from + run + kWaist, margin)) return from;
  }
  return in.start + *offsets.begin();
}

// Binds the enemies that exist under the level's "Enemies" object at the time of the call, so call
// it after they have been built. Without such an object nothing is bound.
void countDeaths(Intro& in, eng::Component& script) {
  std::vector<eng::EnemyHealth*> enemies;
  if (eng::GameObject* all = in.level.find("Enemies")) all->getAllInChildren<eng::EnemyHealth>(enemies, true);
  for (eng::EnemyHealth* enemy : enemies) enemy->onDie.add(script, "EnemyDead");
}

// Fills in the script's typing text, lines and voices first, and then times the Skip button from
// them.
void wireBriefing(Intro& in, game::LevelScript& script, double introSeconds) {
  eng::GameObject& panelObject = panel(*in.canvas, "Briefing", {190, 560, 900, 120}, kBriefingPanel);
  panelObject.setActive(false);
  eng::ui::Text& text =
      label(panelObject, "Text", "", {24, 12, 852, 96}, 28, eng::ui::TextAlign::TopLeft, kBriefingText);
  eng::AudioSource& clicks = panelObject.add<eng::AudioSource>();
  game::TypingText& typing = panelObject.addWith<game::TypingText>([&](game::TypingText& t) {
    t.OutputText = text;
    t._audioSource = clicks;
    t.typingSound = in.ctx.clips.sound("UI.Typing");
  });
  script._typingText = typing;
  const std::string language = playerLanguage(in);
  // Lines and voices are both taken for the same language, so that what is heard matches what is
  // typed.
  script.Instructions = in.briefing.linesIn(language);
  // A voice line lasts about as long as its line takes to type.
  for (std::size_t i = 0; i < script.Instructions.size(); ++i) {
    // A line without its speech file (no speech tool at build time) is typed in silence.
    eng::ClipRef voice;
    const int mission = in.number == 0 ? 1 : in.number;
    if (std::optional<content::SpokenLine> s = in.ctx.content.briefings.spoken(mission, i, language)) {
      // Line numbers in the clip name count from 1: the first line of mission 3 in English is
      // "Briefing.3.1.en".
      const std::string name = "Briefing." + std::to_string(mission) + "." + std::to_string(i + 1) + "." + language;
      const content::synth::Radio radio = in.ctx.content.briefings.voices.at(s->speaker).radio;
      // Derived from the name, so a given line gets the same seed on each run while different
      // lines get their own.
      const std::uint32_t seed = content::synth::seedOf(name);
      // The callback captures copies of the radio settings and the seed, so it does not depend on
      // this loop's variables when it runs.
      voice = in.ctx.clips.speech(name, in.ctx.speechDir + "/" + s->file, [radio, seed](std::vector<float>& samples) {
        content::synth::applyRadio(samples, radio, seed);
      });
    }
    // Pushed even when empty, so that voice i stays beside instruction i. Skipping silent lines
    // would shift the later voices onto the wrong text.
    script.InstructionsVoices.push_back(voice);
  }

  // Skip: ends the intro and goes away; unpressed, it goes when intro and briefing are over.
  eng::ui::Button& skip = textButton(*in.canvas, "Skip", in.ctx, "hud.skip", {1100, 24, 156, 56}, kButtonGrey, 26);
  skip.onClick.add(script, "Skip");
  skip.onClick.addSetActive(skip.object(), false);
  keyHint(skip.object(), "Key", {0, 60, 156, 26}, {eng::Action::Skip});
  eng::GameObject& skipObject = skip.object();
  skipObject.add<game::DestroyObject>();
  eng::AnimationClip countdown;
  countdown.name = "Shown";
  // Must come after the lines and voices are set, because briefingSeconds() is asked of the script
  // here. An intro of 12 seconds with a briefing of 9.5 gives 13: the longer of the two plus one
  // second.
  countdown.length = std::max(introSeconds, script.briefingSeconds()) + 1.0;
  countdown.events.push_back({countdown.length, "DestroyNow", 0.0f});
  skipObject.add<eng::Animator>().states.push_back(std::move(countdown));
}

}  // namespace intros

bool addLevelIntro(eng::GameObject& levelTemplate, int mission, const SceneContext& ctx, const GameplayRefs& refs) {
  const content::Briefing* briefing = ctx.content.briefings.mission(mission);
  game::Level* level = levelTemplate.get<game::Level>();
  // Tested before anything is changed, so a template without a briefing keeps its plain starter
  // and can still be started.
  if (!briefing || !level) return false;
  eng::Engine& engine = levelTemplate.engine();
  // The script starts this level; the plain starter goes.
  if (game::LevelStarter* starter = levelTemplate.get<game::LevelStarter>()) engine.destroy(starter);

  // Mostly references to the caller's objects, and `refs` may be a temporary. The Intro is valid
  // only during this call, so builders must not store it or capture it in callbacks that run
  // later.
  intros::Intro in{engine, ctx, refs, levelTemplate, *level, *briefing, ctx.content.missions.mission(mission), mission};
  // Set before the layout is built, since freeSpot() measures its offsets from here.
  in.start = {in.mission.start[0], in.mission.start[1], in.mission.start[2]};
  // Has to exist before the fades, which are created as its children.
  in.canvas = &engine.create("IntroCanvas", &levelTemplate);
  in.canvas->add<eng::ui::Canvas>().sortOrder = layer::kIntro;
  place(*in.canvas, {0, 0, eng::ui::kReferenceWidth, eng::ui::kReferenceHeight});

  // The fades first: the briefing and the Skip button stay readable over them.
  in.fadeOut = &intros::fade(in, "FadeOut", 0.0f, 1.0f, 0.9, 1.6);
  in.fadeIn = &intros::fade(in, "FadeIn", 1.0f, 0.0f, 1.2, 1.2);
  // Layout 9 has no case of its own: it takes the default branch, as does any number outside 1 to
  // 8.
  switch (briefing->layout) {
    case 1: intros::buildHelicopter(in); break;
    case 2: intros::buildAgentGate(in); break;
    case 3: intros::buildSpyDepot(in); break;
    case 4: intros::buildAirRaid(in); break;
    case 5: intros::buildTruckRide(in); break;
    case 6: intros::buildLakeWatch(in); break;
    case 7: intros::buildSniperCamp(in); break;
    case 8: intros::buildBridgeCharge(in); break;
    default: intros::buildBaseRun(in); break;
  }
  // Tests whether a time is given, not its value, so a briefing with a time of 0 still gets a
  // timer.
  if (briefing->timerSeconds) intros::addTimer(in, *briefing->timerSeconds);
  return true;
}

}  // namespace scenes
