// The menu scene "Main".
#include "scenes/Build.h"
#include "scenes/Scenes.h"
#include "state/MyCoinUI.h"

namespace scenes {

using eng::ui::TextAlign;

void buildMain(eng::Engine& engine, const SceneContext& ctx) {
  addAdvertManager(engine, ctx);
  eng::GameObject& root = canvas(engine, "Canvas");
  fill(root, "Background", {0.10f, 0.16f, 0.12f, 1.0f});
  eng::GameObject& bar = panel(root, "Counters", {0, 0, 1280, 64}, kPanelDark);
  struct Counter {
    const char* name;
    const char* caption;
  };
  const Counter counters[] = {{"Coins", "Coins"}, {"Gold", "Gold"}, {"Energy", "Energy"},
                              {"Grenades", "Grenades"}, {"Medkits", "Medkits"}};
  eng::ui::Text* values[5];
  for (int i = 0; i < 5; ++i) {
    eng::GameObject& slot = group(bar, counters[i].name, {20.0f + i * 250.0f, 8, 230, 48});
    label(slot, "Caption", counters[i].caption, {0, 0, 120, 48}, 22, TextAlign::Left);
    values[i] = &label(slot, "Value", "0", {120, 0, 110, 48}, 26, TextAlign::Left);
  }
  game::MyCoinUI& display = bar.add<game::MyCoinUI>();
  display.coins = eng::Ref<eng::ui::Text>(values[0]);
  display.Gold = eng::Ref<eng::ui::Text>(values[1]);
  display.Energy = eng::Ref<eng::ui::Text>(values[2]);
  display.grenades = eng::Ref<eng::ui::Text>(values[3]);
  display.medikits = eng::Ref<eng::ui::Text>(values[4]);
  buildCoinsScreen(root, ctx);
}

}  // namespace scenes
