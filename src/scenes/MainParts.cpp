// "MenuParts": the rating dialog and the reward panel on their own, each
// opened by a button, so that they can be tried without playing a mission.
#include "frontend/SceneLink.h"
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes {

using eng::ui::TextAlign;

void buildMenuParts(eng::Engine& engine, const SceneContext& ctx) {
  addLocalization(engine, ctx);
  eng::GameObject& root = canvas(engine, "Canvas");
  fill(root, "Background", {0.10f, 0.12f, 0.16f, 1.0f});
  eng::GameObject& buttons = group(root, "Buttons", {0, 0, 1280, 720});
  textLabel(buttons, "Title", ctx, "parts.title", {0, 40, 1280, 70}, 40, TextAlign::Center, kTextGold);
  eng::ui::Button& openRating = textButton(buttons, "OpenRating", ctx, "parts.rating", {190, 600, 280, 76});
  eng::ui::Button& openRewards = textButton(buttons, "OpenRewards", ctx, "parts.rewards", {500, 600, 280, 76});
  game::SceneLink& link = root.add<game::SceneLink>();
  link.sceneName = "Main";
  textButton(buttons, "Back", ctx, "gameplay.back", {810, 600, 280, 76}, kButtonGrey).onClick.add(link, "Open");

  game::MyRating& rating = buildRatingDialog(root, ctx);
  openRating.onClick.addSetActive(rating.object(), true);

  // The reward panel sits on a screen of its own, as it would on the result screen.
  eng::GameObject& result = group(root, "Result", {0, 0, 1280, 720});
  buildAchievements(result, ctx, &buttons, nullptr);
  result.setActive(false);
  openRewards.onClick.addSetActive(result, true);
}

}  // namespace scenes
