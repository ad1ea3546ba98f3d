// The reward panel of the early-career rewards, built for the scene that
// shows a mission's result.
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes {

using eng::ui::TextAlign;

// Returns the controller, whose own object is left active while the "Reward" child under it starts
// hidden. Badges are children of that child, so one is visible only while both it and the frame
// are active.
game::AchivementController& buildAchievements(eng::GameObject& parent, const SceneContext& ctx,
                                              eng::GameObject* canvasDialogues, eng::GameObject* otherCanvas) {
  eng::GameObject& panelObject = group(parent, "Achievements", {0, 0, 1280, 720});
  game::AchivementController& rewards = panelObject.add<game::AchivementController>();

  // The shared part of either reward: the frame, its title and the OK button.
  eng::GameObject& shared = panelObject.engine().create("Reward", &panelObject);
  dialog(shared, {340, 150, 600, 420});
  textLabel(shared, "Title", ctx, "rewards.title", {0, 20, 600, 64}, 42, TextAlign::Center, kTextGold);
  eng::ui::Button& ok = textButton(shared, "OK", ctx, "common.ok", {200, 330, 200, 70}, kButtonGreen);
  shared.setActive(false);
  rewards.OtherAchivementsObjects = shared;

  // Both arrays are read by the same index: a sprite name makes slot i a picture, otherwise
  // keys[i] gives a text line. Slots 0 and 1 serve the rifle, 2 and 3 the grenades.
  const char* sprites[4] = {"reward_rifle", "", "reward_grenade", ""};
  const char* keys[4] = {"", "rewards.weapon", "", "rewards.grenades"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Badge" + std::to_string(i);
    eng::GameObject* badge = nullptr;
    if (*sprites[i]) {
      badge = &picture(shared, name, sprites[i], {220, 100, 160, 120}).object();
    } else {
      badge = &textLabel(shared, name, ctx, keys[i], {20, 236, 560, 60}, 30).object();
    }
    badge->setActive(false);
    rewards.AchivementObject.emplace_back(*badge);
    // OK switches off each badge as well as the frame, so none is left on when the frame next
    // opens.
    ok.onClick.addSetActive(*badge, false);
  }
  ok.onClick.addSetActive(shared, false);
  // Either canvas may be null; OK then gets no action for it.
  if (canvasDialogues) {
    rewards.Canvasdialgues = canvasDialogues;
    ok.onClick.addSetActive(*canvasDialogues, true);
  }
  if (otherCanvas) {
    rewards.OtherCanvas = otherCanvas;
    ok.onClick.addSetActive(*otherCanvas, true);
  }
  return rewards;
}

}  // namespace scenes
