// The pieces the mission scene is built from, shared by its builder files.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/Armory.h"
#include "content/Missions.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/ShooterPlayer.h"
#include "scenes/Scenes.h"

namespace game {
class SmoothMouseLook;
}

namespace scenes::gameplay {

// The scene's shared objects, as the builder makes them.
struct Rig {
  eng::GameObject* player = nullptr;
  eng::GameObject* camera = nullptr;
  eng::ShooterPlayer* shooter = nullptr;
  eng::InputState* input = nullptr;
  eng::WeaponInventory* weapons = nullptr;
  game::SmoothMouseLook* look = nullptr;
  eng::GameObject* controls = nullptr;     // the on-screen controls' root
  eng::GameObject* fpsCanvas = nullptr;    // the control canvas with its groups
  eng::RadarMap* radar = nullptr;
  std::vector<eng::TouchButton*> buttons;  // every on-screen button, for the release at the end
  eng::GameObject* complete = nullptr;
  eng::GameObject* failed = nullptr;
  eng::GameObject* rateDialog = nullptr;
  eng::GameObject* pausePanel = nullptr;
};

// The weapon table fits the slots the level hands out: armory weapon n at
// slot n + 2 stays below the sniper rifle's slot 13, and the sniper missions'
// swap slot 7 is armory weapon 5, so the table holds at least six.
static_assert(game::Level::armorySlot(static_cast<int>(content::Armory::kMostWeapons) - 1) <
              game::Level::kSniperStartSlot);
static_assert(game::Level::armorySlot(static_cast<int>(content::Armory::kFewestWeapons) - 1) ==
              game::Level::kSniperSwapSlot);

// How long the level music lasts (it is played once, as a one-shot).
inline constexpr double kLevelMusicSeconds = 900.0;

// In this order: the screens need the player, the controls need the screens.
void buildPlayer(eng::Engine& engine, const SceneContext& ctx, Rig& rig);
void buildScreens(eng::Engine& engine, const SceneContext& ctx, Rig& rig);
void buildControls(eng::Engine& engine, const SceneContext& ctx, Rig& rig);
// An enemy of either mission scene, as the scene places it.
struct EnemySpec {
  std::string name;
  const content::EnemyKind& kind;
  glm::vec3 at{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  const models::SoldierModel* body = nullptr;  // its figure; none: no figure
  eng::ClipRef headShot;  // played by its head on a head-shot kill; may be empty
  content::Difficulty difficulty{};
};
// Builds an enemy under `parent`: its health (each death calls "EnemyDied"
// on `deaths`), its fighting from its kind and the difficulty (AI, hit
// points, sounds), and its body (its figure, colliders and hit zones).
// Returns the AI, for what only one scene adds (patrols, radar blips, the
// arena, tactics).
eng::EnemyAI& buildEnemy(eng::GameObject& parent, const SceneContext& ctx, const EnemySpec& spec,
                         eng::Component& deaths);
// A person's figure on `o`, of that model.
eng::Figure& addFigure(eng::GameObject& o, const models::SoldierModel& body);
// What an arena is made of: its field's size, its terrain and place, its
// blocks, how far its view reaches, and whether bounds close it in.
struct ArenaSpec {
  glm::vec2 size{60.0f};
  const content::Terrain* terrain = nullptr;
  const content::Place* place = nullptr;
  std::vector<content::ArenaBlock> blocks;
  float viewDistance = 120.0f;
  glm::vec3 light{0.3f, -1.0f, 0.45f};  // the sun's, for the shadows
  bool bounds = true;
};
// The arena "Arena" under `parent` (see GameplayArena.cpp).
eng::GameObject& buildArena(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent,
                            const ArenaSpec& spec);
// The way the terrain's sunlight travels.
glm::vec3 skyLight(const content::Terrain& terrain);
// The terrain's sky, sun and fog on `level` (an Atmosphere, made the scene's
// when the level starts) and what drifts in its air.
void addAtmosphere(eng::GameObject& level, const content::Terrain& terrain, glm::vec2 arena);
// The template of level `number` (0 to 16) under `parent`, from mission `mission`.
game::Level& buildLevelTemplate(eng::Engine& engine, const SceneContext& ctx, eng::GameObject& parent, int number,
                                const content::Mission& mission);

}  // namespace scenes::gameplay
