// The scripted intros of the mission levels and the older single-scene
// mission. addLevelIntro turns a level template of the mission scene into a
// scripted level: it puts the layout's level script on the template's root
// beside its Level component and builds, under the template, what that
// script drives: the briefing panel with its typewriter and voice lines, the
// fade overlays and the Skip button (on a canvas of the level's own,
// "IntroCanvas"), the cut-scene objects and cameras, the intro animation
// whose end is reported to the script, and the layout's objectives.
//
// Object paths under a level (the live level is the root "Level_N"):
//   IntroCanvas/{Briefing/Text, Skip, FadeOut, FadeIn, ...overlays}
//   IntroAnimation                         the intro's timeline (layouts 1-3, 5-8)
//   Destination/Goal                       the goal marker and its trigger (layouts 2, 3, 9)
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/Briefings.h"
#include "content/Missions.h"
#include "mission/Autofire.h"
#include "mission/Level.h"
#include "mission/LevelScript.h"
#include "models/MeshBuilder.h"
#include "platform/core/Engine.h"
#include "platform/kits/Animator.h"
#include "platform/shooter/Figure.h"
#include "scenes/Scenes.h"

namespace scenes {

// The mission scene's shared objects that an intro refers to.
struct GameplayRefs {
  eng::GameObject* player = nullptr;  // the player rig, outside the templates
  game::Autofire* autofire = nullptr;  // on the player's camera, off until a level turns it on
};

// Makes the template of `mission` a scripted level, with that mission's
// intro from the briefings content. A number without an intro (0) is left
// as it is, with its plain starter; returns whether an intro was added.
bool addLevelIntro(eng::GameObject& levelTemplate, int mission, const SceneContext& ctx, const GameplayRefs& refs);

// The scene "Scene-Game": the single-scene mission run by MyGameManager.
void buildSceneGame(eng::Engine& engine, const SceneContext& ctx);

namespace intros {

// The olive of the player's and his comrades' uniforms.
inline constexpr glm::vec4 kOlive{0.32f, 0.36f, 0.24f, 1};

// What the common part of an intro has made, for the layout builders.
struct Intro {
  eng::Engine& engine;
  const SceneContext& ctx;
  const GameplayRefs& refs;
  eng::GameObject& level;
  game::Level& levelComponent;
  const content::Briefing& briefing;
  const content::Mission& mission;
  int number;
  eng::GameObject* canvas = nullptr;  // IntroCanvas
  eng::GameObject* fadeIn = nullptr;
  eng::GameObject* fadeOut = nullptr;
  glm::vec3 start{0.0f};  // the level's start point
};

// Wires the common block of a level script: the briefing panel, its lines
// and voices, and the Skip button. `introSeconds` is how long the layout's
// cut-scene runs; the Skip button goes once intro and briefing are over.
// A layout calls it last, so that briefing and Skip are drawn over its overlays.
void wireBriefing(Intro& in, game::LevelScript& script, double introSeconds);

// A cut-scene camera: drawn instead of the scene's intro camera while it is
// active, never instead of the player's own view.
eng::GameObject& viewCamera(eng::GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 euler);
// A full-screen overlay on the intro canvas, hidden until a script shows it.
eng::GameObject& overlay(Intro& in, const std::string& name, glm::vec4 color);
// A model of the scene's library, made by `build` the first time `key` is
// asked for, on an object of its own.
eng::GameObject& model(Intro& in, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                       const std::string& key, const std::function<void(models::MeshBuilder&)>& build);
// A person of the look of that name (looks.json), its feet at `at`.
eng::Figure& figure(Intro& in, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                    const std::string& look);
// The intro's timeline: an animation of `seconds` under the level whose end
// tells the level script the cut-scene is over; `tracks` move its descendants.
eng::GameObject& introTimeline(Intro& in, double seconds, std::vector<eng::AnimationTrack> tracks = {});
// The goal marker (hidden) with its "Player"-tagged trigger that ends the mission.
eng::GameObject& destination(Intro& in, glm::vec3 at);
// A two-state animator: `from` (the default) and `to`, switched by the
// boolean `parameter` taking `value`; `to` ends with `event` when given.
eng::Animator& poseAnimator(eng::GameObject& o, const std::string& from, const std::string& to,
                            const std::string& parameter, bool value, eng::AnimationClip toClip,
                            eng::AnimationClip fromClip = {});
// Whether the straight line from a to b, widened by `margin`, misses every
// block of the mission's arena and stays inside its bounds.
bool clearLine(const Intro& in, glm::vec3 a, glm::vec3 b, float margin);
// The first of `offsets` (from the start point, on the ground) from which a
// walk of `run` is clear; the first offset when none is.
glm::vec3 freeSpot(const Intro& in, std::initializer_list<glm::vec3> offsets, glm::vec3 run, float margin = 0.8f);
// Binds every enemy death of the level to the script's "EnemyDead".
void countDeaths(Intro& in, eng::Component& script);

void buildHelicopter(Intro& in);   // layout 1, with the airdrop when the mission asks
void buildAgentGate(Intro& in);    // layout 2
void buildSpyDepot(Intro& in);     // layout 3
void buildAirRaid(Intro& in);      // layout 4
void buildTruckRide(Intro& in);    // layout 5
void buildLakeWatch(Intro& in);    // layout 6
void buildSniperCamp(Intro& in);   // layout 7
void buildBridgeCharge(Intro& in); // layout 8
void buildBaseRun(Intro& in);      // layout 9

}  // namespace intros

}  // namespace scenes
