// The older single-scene mission "Scene-Game": one yard holds the player,
// the enemies (the first of them in the player's sights), the on-screen
// controls, the instructions screen, the level-complete dialog with its
// reward panel, and the loading screen; MyGameManager switches them on
// timers and counts the kills.
//
// Object paths (from the scene's roots):
//   GameManager                          the manager and the level music
//   Player, Player/MainCamera/Weapons    the player rig, as in the mission scene
//   SpyCam                               the intro camera
//   Yard/Enemies/Enemy_N/{Head,Body}     the enemies
//   GameCanvas/{Ammo, GameControls/{Joystick,Fire,NextWeapon}, Instructions/Continue,
//               LevelComplete/{NextButton,HomeButton,Achievements},
//               OtherMission/{NextButton,HomeButton}, Loading}
#include "mission/ChangeWeapons.h"
#include "mission/MyGameManager.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/EnemyAI.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelIntros.h"
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes {

namespace {

constexpr Color kControl = kTouchControl;
constexpr Color kFire{0.75f, 0.15f, 0.1f, 0.7f};
constexpr glm::vec3 kPlayerStart{0, 0, -12};

// The enemies of the yard: the first stands eight units ahead of the player.
constexpr glm::vec3 kEnemySpots[] = {{0, 0, -4}, {-9, 0, 10}, {10, 0, 14}, {3, 0, 22}};

eng::GameObject& block(eng::GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 size,
                       glm::vec4 color) {
  eng::GameObject& o = parent.engine().create(name, &parent);
  o.transform().localPosition = at + glm::vec3(0, size.y / 2, 0);
  o.transform().localScale = size;
  o.add<eng::Shape>().color = color;
  o.add<eng::BoxCollider>();
  return o;
}

eng::GameObject& enemy(eng::GameObject& parent, const SceneContext& ctx, int number, glm::vec3 at,
                       game::MyGameManager& manager, eng::ArenaMap& arena) {
  const gameplay::EnemySpec spec{"Enemy_" + std::to_string(number), ctx.content.missions.kind("rifleman"), at,
                                 eng::lookRotation(kPlayerStart - at), &ctx.models().soldier("rifleman"), nullptr};
  eng::EnemyAI& ai = gameplay::buildEnemy(parent, ctx, spec, manager);
  ai.arena = eng::Ref<eng::ArenaMap>(arena);
  ai.tactics = eng::EnemyAI::Tactics::Hold;  // the training yard's guards keep their places
  return ai.object();
}

eng::TouchButton& touchButton(eng::GameObject& parent, const std::string& name, const std::string& buttonName,
                              const SceneContext& ctx, std::string_view text, Rect r, Color color,
                              game::MyGameManager& manager) {
  eng::GameObject& o = panel(parent, name, r, color);
  textLabel(o, "Text", ctx, text, {0, 0, r.w, r.h}, 22);
  eng::TouchButton& b = o.add<eng::TouchButton>();
  b.buttonName = buttonName;
  manager.UIButton_Handlers.emplace_back(b);
  return b;
}

}  // namespace

void buildSceneGame(eng::Engine& engine, const SceneContext& ctx) {
  addLocalization(engine, ctx);
  eng::RenderSettings& sky = engine.renderSettings();
  sky.skyName = "green";
  sky.skyColor = {0.55f, 0.72f, 0.85f, 1.0f};

  eng::GameObject& managerObject = engine.create("GameManager");
  managerObject.addWith<eng::AudioSource>([&](eng::AudioSource& a) {
    a.clip = ctx.clips.music("Assault");
    a.loop = true;
    a.playOnAwake = true;
  }).setEnabled(false);  // switched on with the game controls
  game::MyGameManager& manager = managerObject.add<game::MyGameManager>();
  manager.levelKills = {1};  // mission 1 brings out one enemy

  gameplay::Rig rig;
  gameplay::buildPlayer(engine, ctx, rig);
  rig.player->transform().localPosition = kPlayerStart;
  rig.shooter->invulnerable = true;  // until the instructions are read

  eng::GameObject& spy = engine.create("SpyCam");
  spy.transform().localPosition = {14, 9, -20};
  spy.transform().setEulerAngles({22, -30, 0});
  eng::Camera& spyCamera = spy.add<eng::Camera>();
  spyCamera.depth = 5;
  spyCamera.farClip = 300;

  eng::GameObject& yard = engine.create("Yard");
  block(yard, "Ground", {0, -1, 0}, {60, 1, 60}, {0.4f, 0.48f, 0.3f, 1});
  block(yard, "Shed", {-12, 0, 4}, {6, 4, 5}, {0.5f, 0.45f, 0.4f, 1});
  block(yard, "Wall", {9, 0, 6}, {0.6f, 2.2f, 10}, {0.5f, 0.5f, 0.54f, 1});
  block(yard, "Crate", {4, 0, 2}, {1.4f, 1.2f, 1.4f}, {0.45f, 0.34f, 0.2f, 1});
  eng::GameObject& enemies = engine.create("Enemies", &yard);
  int n = 0;
  eng::ArenaMap& arena = yard.add<eng::ArenaMap>();
  for (glm::vec3 at : kEnemySpots) manager.Enemies.emplace_back(enemy(enemies, ctx, ++n, at, manager, arena));

  eng::GameObject& ui = canvas(engine, "GameCanvas", layer::kControls);
  eng::GameObject& ammo =
      textLabel(ui, "Ammo", ctx, "legacy.ammo", {960, 20, 300, 40}, 28, eng::ui::TextAlign::Right).object();

  eng::GameObject& controls = group(ui, "GameControls", {0, 0, 1280, 720});
  controls.setActive(false);
  joystick(controls, kControl);
  touchButton(controls, "Fire", "Fire", ctx, "hud.fire", {1100, 480, 150, 150}, kFire, manager);
  touchButton(controls, "NextWeapon", "Next Weapon", ctx, "hud.swap", {1120, 360, 120, 90}, kControl, manager);

  eng::GameObject& instructions = panel(ui, "Instructions", {290, 140, 700, 440}, kPanelDark);
  instructions.setActive(false);
  textLabel(instructions, "Title", ctx, "legacy.title", {0, 24, 700, 56}, 40);
  textLabel(instructions, "Move", ctx, "legacy.move", {30, 120, 640, 40}, 24);
  textLabel(instructions, "Shoot", ctx, "legacy.shoot", {30, 170, 640, 40}, 24);
  textLabel(instructions, "Goal", ctx, "legacy.goal", {30, 220, 640, 40}, 24);
  eng::ui::Button& next = textButton(instructions, "Continue", ctx, "legacy.continue", {250, 340, 200, 64});
  next.onClick.add(manager, "InstructionsCompleted");
  next.onClick.addSetActive(instructions, false);

  eng::GameObject& complete = panel(ui, "LevelComplete", {0, 0, 1280, 720}, {0, 0, 0, 0.55f});
  complete.setActive(false);
  panel(complete, "Frame", {340, 120, 600, 480}, kPanelDark);
  textLabel(complete, "Title", ctx, "mission.complete", {340, 150, 600, 60}, 44);
  textButton(complete, "NextButton", ctx, "mission.next", {400, 480, 220, 64}).onClick.add(manager, "NextLevel");
  textButton(complete, "HomeButton", ctx, "legacy.home", {660, 480, 220, 64}, kButtonGrey).onClick.add(manager, "Home");
  eng::GameObject& rewards = buildAchievements(complete, ctx).object();
  rewards.setActive(false);  // shown with the dialog

  // Any mission but 1: nothing to play here, but the ways on, as after a win.
  eng::GameObject& other = panel(ui, "OtherMission", {340, 200, 600, 320}, kPanelDark);
  other.setActive(false);
  textLabel(other, "Title", ctx, "legacy.title", {0, 24, 600, 56}, 40);
  textLabel(other, "Text", ctx, "legacy.otherMission", {30, 100, 540, 80}, 28);
  textButton(other, "NextButton", ctx, "mission.next", {60, 220, 220, 64}).onClick.add(manager, "NextLevel");
  textButton(other, "HomeButton", ctx, "legacy.home", {320, 220, 220, 64}, kButtonGrey).onClick.add(manager, "Home");

  eng::GameObject& loading = panel(ui, "Loading", {0, 0, 1280, 720}, {0, 0, 0, 1});
  loading.setActive(false);
  textLabel(loading, "Text", ctx, "loading.text", {440, 330, 400, 60}, 40);

  manager._InputState = rig.input;
  manager._WeaponInventory = rig.weapons;
  manager._ShooterPlayer = rig.shooter;
  manager.Player = *rig.player;
  manager.GameControls = controls;
  manager.instructions = instructions;
  manager.AchivementController = rewards;
  manager.Loading = loading;
  manager.LevelComplete_Dlg = complete;
  manager.Ammo = ammo;
  manager.SpyCam = spy;
  manager.OtherMission = other;
}

}  // namespace scenes
