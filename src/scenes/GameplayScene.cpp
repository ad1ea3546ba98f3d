// The mission scene "Gameplay": wiring of the level manager to the rig, the
// controls, the screens and the seventeen level templates.
#include "scenes/Gameplay.h"

#include "diagnostics/FPSDisplay.h"
#include "mission/Autofire.h"
#include "mission/LevelManager.h"
#include "platform/core/Visuals.h"
#include "platform/shooter/Footsteps.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelIntros.h"
#include "scenes/MenuParts.h"

namespace scenes {

using namespace gameplay;

void buildGameplay(eng::Engine& engine, const SceneContext& ctx) {
  // Started directly (tests, --start-scene), the scene still has its advert
  // manager and its texts in the player's language.
  addAdvertManager(engine, ctx);
  addLocalization(engine, ctx);
  Rig rig;
  eng::GameObject& managerObject = engine.create("LevelManager");
  game::LevelManager& manager = managerObject.add<game::LevelManager>();

  eng::GameObject& intro = engine.create("IntroCamera");
  intro.transform().localPosition = {0, 18, -50};
  intro.transform().setEulerAngles({20, 0, 0});
  eng::Camera& introCamera = intro.add<eng::Camera>();
  introCamera.depth = -1;
  introCamera.farClip = 400;

  buildPlayer(engine, ctx, rig);
  buildScreens(engine, ctx, rig);
  buildControls(engine, ctx, rig);

  eng::GameObject& templates = engine.create("LevelTemplates");
  templates.setActive(false);
  const auto& missions = ctx.content.missions;
  for (int n = 0; n <= 16; ++n) {
    // Template 0 (a "LevelNumber" of 0) plays like mission 1.
    game::Level& level = buildLevelTemplate(engine, ctx, templates, n, missions.mission(n == 0 ? 1 : n));
    addLevelIntro(level.object(), n, ctx, GameplayRefs{rig.player, rig.camera->get<game::Autofire>()});
    // The player's steps sound of the mission's ground.
    level.object().addWith<eng::Footsteps>([&](eng::Footsteps& steps) {
      steps.walker = eng::Ref<eng::GameObject>(rig.player);
      steps.source = eng::Ref<eng::AudioSource>(rig.camera->get<eng::AudioSource>());
      steps.steps = ctx.clips.takes(content::footstepSound(missions.mission(n == 0 ? 1 : n).terrain));
    });
    manager._Levels.emplace_back(&level);
  }

  eng::GameObject& diagnostics = engine.create("Diagnostics");
  diagnostics.add<game::FPSDisplay>();

  manager._RadarMap = eng::Ref<eng::RadarMap>(rig.radar);
  manager._CameraFarSettings = eng::Ref<eng::Camera>(rig.camera->get<eng::Camera>());
  manager._WeaponInventory = eng::Ref<eng::WeaponInventory>(rig.weapons);
  manager._InputState = eng::Ref<eng::InputState>(rig.input);
  manager.Player = eng::Ref<eng::GameObject>(rig.player);
  manager.Player_Controls = eng::Ref<eng::GameObject>(rig.controls);
  manager.Rate_Dlg = eng::Ref<eng::GameObject>(rig.rateDialog);
  manager.Comp_Dlg = eng::Ref<eng::GameObject>(rig.complete);
  manager.Failed_Dlg = eng::Ref<eng::GameObject>(rig.failed);
  rig.shooter->onDeath.add(manager, "PlayerDied");
  for (eng::TouchButton* b : rig.buttons) manager.UIButton_Handlers.emplace_back(b);
  manager.FpsCanvasControls = eng::Ref<eng::GameObject>(rig.fpsCanvas);
}

}  // namespace scenes
