// "Gameplay" until the mission scene takes its place: it shows that the
// loading screen got here, with the mission that was chosen, and leads back
// to the menu.
#include "frontend/SceneLink.h"
#include "platform/store/SaveStore.h"
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes {

using eng::ui::TextAlign;

void buildGameplayStub(eng::Engine& engine, const SceneContext& ctx) {
  addLocalization(engine, ctx);
  eng::GameObject& root = canvas(engine, "Canvas");
  fill(root, "Background", {0.08f, 0.08f, 0.10f, 1.0f});
  textLabel(root, "Title", ctx, "gameplay.title", {0, 160, 1280, 90}, 64, TextAlign::Center, kTextGold);
  const eng::SaveStore* store = engine.find<eng::SaveStore>();
  label(root, "Mission", std::to_string(store ? store->getInt("LevelNumber", 0) : 0), {0, 260, 1280, 90}, 72);
  textLabel(root, "Reached", ctx, "gameplay.reached", {0, 380, 1280, 60}, 32);
  game::SceneLink& link = root.add<game::SceneLink>();
  link.sceneName = "Main";
  textButton(root, "Back", ctx, "gameplay.back", {490, 520, 300, 80}, kButtonGreen, 30).onClick.add(link, "Open");
}

}  // namespace scenes
