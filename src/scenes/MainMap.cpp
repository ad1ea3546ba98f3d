// The mission map, the briefing panel and the loading screen of "Main".
#include "frontend/FirstRoute.h"
#include "frontend/Missions.h"
#include "frontend/SelectionPannel.h"
#include "frontend/Tips.h"
#include "scenes/MainScreens.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

// Sets both the row count and each button's place in buildMissionMap, so the grid follows when it
// changes.
constexpr int kMissionColumns = 8;

// Mission `number`'s button, on a picture of the mission's place: child 0
// its frame, 1 its flag, 2 the unlocked decoration, 3 the number label, 4 the
// lock. Built locked, with its number.
eng::ui::Button& missionButton(eng::GameObject& levels, const SceneContext& ctx, int number, Rect r) {
  // The button's own caption stays empty because the number is a separate child, added below.
  eng::ui::Button& b = button(levels, std::to_string(number), "", r, kTextWhite);
  eng::GameObject& o = b.object();
  if (auto* image = o.get<eng::ui::Image>()) {
    // Each button owns a fresh sprite, since its picture depends on the mission number. The
    // picture is requested at the button's width, one pixel per layout unit: 128 for the map's
    // buttons.
    auto sprite = std::make_shared<eng::ui::Sprite>();
    sprite->pixelSize = {r.w, r.h};
    sprite->picture = ctx.models().placeMap(number, static_cast<int>(r.w));
    image->sprite = sprite;
  }
  // The order of these calls gives the child positions listed above. A new child belongs after the
  // lock; put earlier, it would shift the ones behind it.
  picture(o, "Frame", "mission_frame", {0, 0, r.w, r.h}, {0.35f, 0.45f, 0.35f, 1.0f});
  picture(o, "Flag", "mission_flag", {8, 8, 28, 28}, {0.9f, 0.2f, 0.2f, 1.0f});
  picture(o, "Unlocked", "mission_open", {r.w - 36, 8, 28, 28}, kTextGold).object().setActive(false);
  label(o, "Number", std::to_string(number), {0, 0, r.w, r.h}, 44, TextAlign::Center, kTextWhite);
  picture(o, "Lock", "lock", {0, 0, r.w, r.h}, {0.05f, 0.05f, 0.05f, 0.8f});
  return b;
}

}  // namespace

// Lays the missions out as a grid, one button for each entry of the content list, all reporting to
// a single Missions component with their number. The screens in `s` are dereferenced here, so they
// must be created before this runs.
void buildMissionMap(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& screen = *s.missionsScreen;
  screen.add<eng::ui::Image>().color = kMapBackground;
  game::Missions& missions = screen.add<game::Missions>();
  textLabel(screen, "Title", ctx, "map.title", {40, 80, 960, 64}, 44);

  const int count = static_cast<int>(ctx.content.missions.list.size());
  // Rounds up, so a part-filled last row counts: 20 missions give (20 + 7) / 8 = 3 rows, and none
  // give 0.
  const int rows = (count + kMissionColumns - 1) / kMissionColumns;
  const float cell = 150.0f, size = 128.0f;
  // The last column needs no gap after it: 150 * 8 - 22 = 1178, which leaves a margin of 51 on
  // either side of the 1280 wide screen. Three rows end at 170 + 300 + 128 = 598, above the bottom
  // buttons at 620; a fourth would start level with them.
  const float width = cell * kMissionColumns - (cell - size);
  eng::GameObject& levels = group(screen, "Levels", {(1280 - width) / 2, 170, width, cell * rows});
  for (int k = 0; k < count; ++k) {
    // The remainder gives the column and the quotient the row: k = 9 lands in column 1, row 1, at
    // {150, 150} within the group.
    const Rect r{cell * static_cast<float>(k % kMissionColumns), cell * static_cast<float>(k / kMissionColumns),
                 size, size};
    // Missions are numbered from 1 while k counts from 0, so the name, picture and click argument
    // all use k + 1.
    missionButton(levels, ctx, k + 1, r).onClick.add(missions, "ButtonClicked", k + 1);
  }
  missions.Levels = levels;
  // Until the first mission is won, its button says where to start.
  game::FirstRoute& route = screen.add<game::FirstRoute>();
  // Repeats the origin of "Levels" plus the first cell, because the hint hangs on the screen and
  // not on the grid. Move both together, or the strip leaves its button.
  const Rect first{(1280 - width) / 2, 170, size, size};
  eng::GameObject& start = panel(screen, "FirstHint", {first.x, first.y + first.h - 30, first.w, 30}, kTextGold);
  // The strip lies across the bottom 30 units of the first button; its image must not take the
  // pointer, or a press there would miss the mission.
  start.get<eng::ui::Image>()->raycastTarget = false;
  textLabel(start, "Text", ctx, "map.firstHint", {0, 0, first.w, 30}, 16, TextAlign::Center, {0.1f, 0.1f, 0.1f, 1.0f});
  route.firstTimeSigns.emplace_back(start);
  missions.SelectionPannel = s.briefing;

  eng::ui::Button& back = textButton(screen, "Back", ctx, "common.back", {40, 620, 200, 64}, kButtonGrey);
  back.onClick.add(missions, "PlayButtonSound");
  back.onClick.add(missions, "OnBack");
  // Hiding the map and showing the main screen go as a pair; with only one of them the player
  // would see both screens or neither.
  back.onClick.addSetActive(screen, false);
  back.onClick.addSetActive(*s.mainScreen, true);
  back.onClick.add(*s.menu, "ActivePlayer");
  eng::ui::Button& briefing = textButton(screen, "Briefing", ctx, "map.briefing", {270, 620, 220, 64}, kButtonGreen);
  briefing.onClick.add(missions, "OpenSelectionPannel");
  eng::ui::Button& coins = textButton(screen, "FreeCoins", ctx, "map.freeCoins", {520, 620, 220, 64}, kButtonOrange);
  coins.onClick.add(missions, "PlayButtonSound");
  coins.onClick.add(missions, "ShowAd");
  eng::ui::Button& more = textButton(screen, "MoreGames", ctx, "menu.moreGames", {800, 620, 210, 64}, kButtonBlue, 22);
  more.onClick.add(missions, "OpenUrl", ctx.content.links.moreGames);
  eng::ui::Button& rate = textButton(screen, "RateUs", ctx, "map.rate", {1030, 620, 210, 64}, kButtonBlue, 22);
  rate.onClick.add(missions, "OpenUrl", ctx.content.links.storePage);
}

// Fills the panel's component with everything it needs from the content and from the other
// screens: the icon and enemy lists, the labels to write into, and the screens it leads to. The
// panel itself comes from `s` and must already exist.
void buildBriefing(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& panelObject = *s.briefing;
  // Over the map (its own Briefing button leaves the map showing) the panel
  // is modal: a mission button left uncovered at its sides cannot choose
  // another mission behind its back, so it always shows the mission Play starts.
  dialog(panelObject, {240, 84, 800, 600}).covers = eng::Ref<eng::GameObject>(*s.missionsScreen);
  game::SelectionPannel& briefing = panelObject.add<game::SelectionPannel>();
  textLabel(panelObject, "Title", ctx, "briefing.title", {0, 12, 800, 64}, 42, TextAlign::Center, kTextGold);
  textLabel(panelObject, "EnemiesCaption", ctx, "briefing.enemies", {50, 100, 400, 60}, 30, TextAlign::Left);
  briefing.EnemiesToKill = label(panelObject, "EnemiesToKill", "0", {460, 96, 200, 68}, 52, TextAlign::Left, kTextGold);
  textLabel(panelObject, "WeaponCaption", ctx, "briefing.weapon", {50, 190, 400, 60}, 30, TextAlign::Left);
  eng::GameObject& icon = group(panelObject, "WeaponIcon", {460, 180, 220, 90});
  briefing.WeaponIcon_Image = icon.add<eng::ui::Image>();
  // Icons are added in weapon table order, the same order in which the armory stage adds its
  // models, so one index means the same weapon in both lists.
  for (const content::Weapon& w : ctx.content.armory.weapons) {
    auto sprite = std::make_shared<eng::ui::Sprite>();
    sprite->name = w.icon.sprite;
    sprite->pixelSize = {static_cast<float>(w.icon.width), static_cast<float>(w.icon.height)};
    // Drawn from the weapon's own model, a little finer than its place on the panel.
    sprite->picture = ctx.models().weaponIcon(w.name, w.icon.width * 3 / 2, w.icon.height * 3 / 2);
    briefing.WeaponIcons.push_back(sprite);
  }
  // One entry per mission in list order, so mission number n is at index n - 1.
  for (const content::Mission& m : ctx.content.missions.list) briefing.Levels.push_back({m.enemies});

  eng::ui::Button& grenades =
      textButton(panelObject, "BuyGrenades", ctx, "briefing.buyGrenades", {50, 310, 335, 70}, kButtonOrange, 24);
  grenades.onClick.add(briefing, "PlayButtonSound");
  grenades.onClick.add(briefing, "BuyGrenadesWithGold");
  eng::ui::Button& medkits =
      textButton(panelObject, "BuyMedkits", ctx, "briefing.buyMedkits", {415, 310, 335, 70}, kButtonOrange, 24);
  medkits.onClick.add(briefing, "PlayButtonSound");
  medkits.onClick.add(briefing, "BuyMediPackWithGold");
  eng::ui::Button& armory = textButton(panelObject, "Armory", ctx, "briefing.armory", {50, 490, 200, 76}, kButtonBlue);
  armory.onClick.add(briefing, "PlayButtonSound");
  armory.onClick.add(briefing, "OpenWeapons");
  eng::ui::Button& back = textButton(panelObject, "Back", ctx, "common.back", {270, 490, 200, 76}, kButtonGrey);
  back.onClick.add(briefing, "PlayButtonSound");
  back.onClick.addSetActive(panelObject, false);
  // The map may be hidden while the briefing is up, so Back turns it on as well as closing the
  // panel.
  back.onClick.addSetActive(*s.missionsScreen, true);
  eng::ui::Button& play = textButton(panelObject, "Play", ctx, "briefing.start", {490, 490, 260, 76}, kButtonGreen, 28);
  play.onClick.add(briefing, "PlayButtonSound");
  play.onClick.add(briefing, "Play");

  // The energy notice covers the panel, so a player cannot press Play again
  // while the loading screen is on its way.
  eng::GameObject& notice = panel(panelObject, "EnergyLoss", {0, 0, 800, 600}, kOverlayDim);
  textLabel(notice, "Text", ctx, "briefing.energyLoss", {0, 250, 800, 100}, 56, TextAlign::Center, kTextGold);
  notice.setActive(false);
  briefing.EnergyLoss = notice;
  briefing.WeaponsScreen = s.weaponsScreen;
  briefing.WeaponsModels = s.weaponStage;
  briefing.LoadingScreen = s.loadingScreen;
}

// Gives the bar to a Tips component on the same screen, with the fill speed taken from the menu
// content.
void buildLoadingScreen(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& screen = *s.loadingScreen;
  screen.add<eng::ui::Image>().color = {0.05f, 0.06f, 0.05f, 1.0f};
  textLabel(screen, "Title", ctx, "menu.title", {0, 200, 1280, 90}, 64, TextAlign::Center, kTextGold);
  textLabel(screen, "Text", ctx, "loading.text", {0, 440, 1280, 60}, 32);
  eng::GameObject& back = panel(screen, "Bar", {240, 520, 800, 32}, {0.2f, 0.2f, 0.2f, 1.0f});
  eng::ui::Image& bar = picture(back, "Fill", "loading_fill", {0, 0, 800, 32}, kButtonGreen);
  bar.fillMethod = eng::ui::FillMethod::Horizontal;
  // Starts the bar empty; without this it would show whatever amount a new image begins with.
  bar.fillAmount = 0.0f;
  textLabel(screen, "Tip", ctx, "loading.tip", {100, 590, 1080, 50}, 26);
  game::Tips& tips = screen.add<game::Tips>();
  tips.speedFactor = static_cast<float>(ctx.content.menu.loadingSpeed);
  tips.LoadingFillImage = bar;
}

}  // namespace scenes
