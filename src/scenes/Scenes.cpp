#include "scenes/Scenes.h"

#include "scenes/Gameplay.h"
#include "scenes/LevelIntros.h"
#include "scenes/MenuParts.h"

namespace scenes {

void registerAll(eng::Engine& engine, const SceneContext& context) {
  // The context outlives the engine's scene registry (both belong to the game host).
  const SceneContext* ctx = &context;
  engine.registerScene(kBootScene, [ctx](eng::Engine& e, eng::Scene&) { buildBoot(e, *ctx); });
  engine.registerScene("Main", [ctx](eng::Engine& e, eng::Scene&) { buildMain(e, *ctx); });
  engine.registerScene("Gameplay", [ctx](eng::Engine& e, eng::Scene&) { buildGameplay(e, *ctx); });
  engine.registerScene("Scene-Game", [ctx](eng::Engine& e, eng::Scene&) { buildSceneGame(e, *ctx); });
  engine.registerScene("MenuParts", [ctx](eng::Engine& e, eng::Scene&) { buildMenuParts(e, *ctx); });
}

}  // namespace scenes
