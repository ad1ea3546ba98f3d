// The menu scene "Main": the main menu with the player's model, the consent,
// language, settings and profile panels, the mission map, the briefing
// panel, the loading screen, the armory with its weapon stage, and the
// lottery wheel's template. Every screen but the main menu starts hidden;
// the menu's start decides which one the player sees first.
//
// Object paths (from the scene root):
//   Canvas/MainScreen                 main menu (Menu); Player is its 3D model
//   Canvas/MainScreen/Lottery         the open wheel (a copy of Canvas/Templates/Lottery)
//   Canvas/MissionsScreen/Levels/N    mission N's button (Missions)
//   Canvas/SelectionPannel            briefing panel (SelectionPannel)
//   Canvas/WeaponsScreen              armory (WeaponsSelection); WeaponStage holds the models
//   Canvas/LoadingScreen              loading screen (Tips)
//   Canvas/SettingsScreen, Canvas/ProfilePanel, Canvas/Languages, Canvas/GdprSettings
//   Canvas/Counters                   balances and consumables (MyCoinUI)
//   Canvas/CoinsScreen                coins for a rewarded video (the advert builder's)
#include "frontend/ActiveCp.h"
#include "frontend/PlayerStats.h"
#include "frontend/SettingsPanel.h"
#include "frontend/SoundsManager.h"
#include "scenes/GameplayParts.h"
#include "scenes/MainScreens.h"
#include "scenes/MenuParts.h"
#include "state/MyCoinUI.h"
#include "state/SaveKeys.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

void addSoundsManager(eng::Engine& engine, const SceneContext& ctx) {
  // Made with every load of "Main"; a later copy removes itself when it is
  // created, so the first one keeps playing.
  eng::GameObject& o = engine.create("SoundsManager");
  o.add<eng::AudioSource>();
  game::SoundsManager& sounds = o.add<game::SoundsManager>();
  sounds.ButtonClickSound = ctx.clips.sound("UI.Click");
  sounds.wepaonsChange_Sound = ctx.clips.sound("UI.WeaponChange");
  sounds.WhooshSound = ctx.clips.sound("UI.Whoosh");
  sounds.BuyAudioClip = ctx.clips.sound("UI.Buy");
}

void addMenuCamera(eng::Engine& engine) {
  eng::GameObject& o = engine.create("MenuCamera");
  o.transform().localPosition = {0.0f, 0.0f, 0.0f};
  eng::Camera& camera = o.add<eng::Camera>();
  camera.fieldOfView = 50.0f;
  camera.farClip = 100.0f;
}

// What the menu camera sees behind the player and the weapon stage: the
// small place of the content's menu, dressed as the missions' places are,
// under its terrain's sky and fog, so that the menu looks like the game.
void addMenuBackdrop(eng::Engine& engine, const SceneContext& ctx) {
  const content::MenuPlace& menu = ctx.content.looks.menu;
  eng::GameObject& place = engine.create("MenuPlace");
  place.transform().localPosition = {menu.at[0], -0.9f, menu.at[1]};
  gameplay::ArenaSpec spec;
  spec.size = {menu.size[0], menu.size[1]};
  spec.terrain = &ctx.content.looks.terrain(menu.terrain);
  spec.place = &menu.place;
  spec.blocks = menu.blocks;
  spec.viewDistance = 100.0f;
  // The sun behind the camera's left shoulder, on the soldier's face.
  spec.light = {0.45f, -0.65f, 0.6f};
  spec.bounds = false;
  gameplay::buildArena(engine, ctx, place, spec);
  gameplay::addAtmosphere(place, *spec.terrain, spec.size);
  place.get<eng::Atmosphere>()->settings.light = spec.light;
  engine.renderSettings().light = spec.light;
}

// A soldier standing left of the menu's buttons, the player's own look, at ease.
void buildPlayerModel(eng::GameObject& player, const SceneContext& ctx) {
  player.transform().localPosition = {-1.4f, -0.9f, 5.0f};
  player.transform().setLocalEulerAngles({0.0f, 200.0f, 0.0f});
  gameplay::addFigure(player, ctx.models().soldier("player"));
}

}  // namespace

eng::ui::Localization& addLocalization(eng::Engine& engine, const SceneContext& ctx) {
  if (auto* existing = engine.findObjectOfType<eng::ui::Localization>(true)) return *existing;
  eng::GameObject& o = engine.create("Localization");
  eng::ui::Localization& localization = o.add<eng::ui::Localization>();
  localization.fallbackLanguage = std::string(content::Texts::kFallbackLanguage);
  localization.saveKey = std::string(game::save::kLanguage.name);
  for (const auto& [code, table] : ctx.content.texts.byLanguage)
    for (const auto& [key, text] : table) localization.texts[code][key] = text;
  return localization;
}

void guardModels(eng::GameObject& panel, const MainScreens& s) {
  game::ActiveCp& guard = panel.add<game::ActiveCp>();
  guard.WeaponModels = s.weaponStage;
  guard.WeaponsScreen = s.weaponsScreen;
  guard.Player = s.player;
  guard.MainScreen = s.mainScreen;
}

void buildCounters(eng::GameObject& canvas, const SceneContext& ctx) {
  eng::GameObject& bar = panel(canvas, "Counters", {0, 0, 1280, 64}, kPanelDark);
  struct Counter {
    const char* name;
    const char* key;
  };
  const Counter counters[] = {{"Coins", "counters.coins"},
                              {"Gold", "counters.gold"},
                              {"Energy", "counters.energy"},
                              {"Grenades", "counters.grenades"},
                              {"Medkits", "counters.medkits"}};
  const char* icons[] = {"counter_coin", "counter_gold", "counter_energy", "counter_grenade", "counter_medkit"};
  eng::ui::Text* values[5];
  for (int i = 0; i < 5; ++i) {
    eng::GameObject& slot = group(bar, counters[i].name, {20.0f + i * 250.0f, 8, 230, 48});
    picture(slot, "Icon", icons[i], {0, 4, 40, 40});
    textLabel(slot, "Caption", ctx, counters[i].key, {46, 0, 112, 48}, 22, TextAlign::Left);
    values[i] = &label(slot, "Value", "0", {160, 0, 70, 48}, 26, TextAlign::Left, kTextGold);
  }
  game::MyCoinUI& display = bar.add<game::MyCoinUI>();
  display.coins = values[0];
  display.Gold = values[1];
  display.Energy = values[2];
  display.grenades = values[3];
  display.medikits = values[4];
}

// An icon at the left end of a menu button, in the icons' drawn style.
void withIcon(eng::ui::Button& b, const std::string& sprite) {
  const eng::ui::Rect r = b.object().get<eng::ui::UiRect>()->rect();
  const float side = std::min(r.h - 26.0f, 48.0f);
  picture(b.object(), "Icon", sprite, {10, (r.h - side) / 2, side, side}).raycastTarget = false;
}

void buildMenuPanel(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& screen = *s.mainScreen;
  game::Menu& menu = *s.menu;
  textLabel(screen, "Title", ctx, "menu.title", {40, 90, 700, 80}, 60, TextAlign::Left, kTextGold);
  buildPlayerModel(*s.player, ctx);

  const float x = 880, w = 360, h = 64;
  eng::ui::Button& play = textButton(screen, "Play", ctx, "menu.play", {x, 150, w, 84}, kButtonGreen, 36);
  play.onClick.add(menu, "Play");
  withIcon(play, "menu_play");
  eng::ui::Button& wheel = textButton(screen, "LuckyWheel", ctx, "menu.lottery", {x, 254, w, h}, kButtonOrange);
  wheel.onClick.add(menu, "ShowLottery");
  withIcon(wheel, "menu_wheel");
  eng::ui::Button& advert = textButton(screen, "Advert", ctx, "menu.advert", {x, 334, w, h}, kButtonBlue);
  advert.onClick.add(menu, "PlayButtonSound");
  advert.onClick.add(menu, "ShowAd");
  withIcon(advert, "menu_video");
  eng::ui::Button& profile = textButton(screen, "Profile", ctx, "menu.profile", {x, 414, w, h}, kButtonGrey);
  profile.onClick.add(menu, "PlayButtonSound");
  profile.onClick.addSetActive(*s.profile, true);
  withIcon(profile, "menu_profile");
  eng::ui::Button& settings = textButton(screen, "Settings", ctx, "menu.settings", {x, 494, w, h}, kButtonGrey);
  settings.onClick.add(menu, "OpenSettingsScreen");
  withIcon(settings, "menu_settings");
  eng::ui::Button& privacy = textButton(screen, "Privacy", ctx, "menu.privacy", {x, 574, w, h}, kButtonGrey);
  privacy.onClick.add(menu, "OpenPolicyScreen");
  withIcon(privacy, "menu_privacy");

  eng::ui::Button& more = textButton(screen, "MoreGames", ctx, "menu.moreGames", {40, 636, 240, 60}, kButtonBlue, 22);
  more.onClick.add(menu, "OpenUrl", ctx.content.links.moreGames);
  withIcon(more, "menu_games");
  eng::ui::Button& social = textButton(screen, "Social", ctx, "menu.social", {300, 636, 240, 60}, kButtonBlue, 22);
  social.onClick.add(menu, "OpenUrl", ctx.content.links.socialPage);
  withIcon(social, "menu_follow");
}

// Settings: tabs over the pages. The first page is the game's own: the
// touch-look sensitivity, music, and the way to the language panel; then the
// desktop's sound, mouse, display and controls pages.
void buildSettingsPanel(MainScreens& s, const SceneContext& ctx) {
  game::Menu& menu = *s.menu;
  eng::GameObject& settings = *s.settings;
  const Rect frame{190, 60, 900, 600};
  dialog(settings, frame);
  guardModels(settings, s);
  game::SettingsPanel& options = settings.add<game::SettingsPanel>();
  textLabel(settings, "Title", ctx, "menu.settings", {0, 14, 900, 56}, 40);
  eng::ui::Text& sensitivityCaption =
      textLabel(settings, "SensitivityCaption", ctx, "settings.sensitivity", {40, 160, 414, 48}, 24, TextAlign::Left);
  eng::GameObject& slider = panel(settings, "Sensitivity", {470, 168, 296, 32}, kButtonGrey);
  eng::ui::Slider& sensitivity = slider.add<eng::ui::Slider>();
  sensitivity.minValue = static_cast<float>(ctx.content.menu.sensitivityMin);
  sensitivity.maxValue = static_cast<float>(ctx.content.menu.sensitivityMax);
  sensitivity.targetGraphic = eng::Ref<eng::ui::Graphic>(slider.get<eng::ui::Image>());
  sensitivity.onValueChanged.addValue(options, "OnSliderValueChanged");
  options.SensitivitySlider = sensitivity;
  eng::ui::Text& sensitivityValue = label(settings, "SensitivityValue", "11", {790, 160, 90, 48}, 24);
  options.SensitivityValue = sensitivityValue;
  eng::ui::Text& musicCaption =
      textLabel(settings, "MusicCaption", ctx, "settings.music", {40, 230, 414, 48}, 24, TextAlign::Left);
  eng::GameObject& toggle = panel(settings, "Music", {470, 234, 72, 40}, kButtonGreen);
  eng::ui::Toggle& music = toggle.add<eng::ui::Toggle>();
  music.targetGraphic = eng::Ref<eng::ui::Graphic>(toggle.get<eng::ui::Image>());
  music.onValueChanged.addValue(options, "SetMusic");
  options.MusicToggle = music;
  eng::ui::Button& language = textButton(settings, "Language", ctx, "language.title", {40, 310, 414, 60}, kButtonBlue);
  language.onClick.add(menu, "PlayButtonSound");
  // Settings closes first, so the language panel's guard is the one in charge.
  language.onClick.addSetActive(settings, false);
  language.onClick.addSetActive(*s.languages, true);
  buildSettingsPages(settings, ctx, {0, 0, frame.w, frame.h},
                     {&sensitivityCaption.object(), &slider, &sensitivityValue.object(),
                      &musicCaption.object(), &toggle, &language.object()});
  eng::ui::Button& back = textButton(settings, "Back", ctx, "common.back", {350, 534, 200, 52}, kButtonGrey);
  back.onClick.add(menu, "PlayButtonSound");
  back.onClick.addSetActive(settings, false);
}

// Profile: name, lifetime statistics, renaming.
void buildProfilePanel(MainScreens& s, const SceneContext& ctx) {
  game::Menu& menu = *s.menu;
  eng::GameObject& profile = *s.profile;
  dialog(profile, {340, 100, 600, 520});
  guardModels(profile, s);
  game::PlayerStats& stats = profile.add<game::PlayerStats>();
  textLabel(profile, "Title", ctx, "profile.title", {0, 16, 600, 60}, 40);
  stats.NameOnTop_Text = label(profile, "NameOnTop", "", {0, 84, 600, 56}, 36, TextAlign::Center, kTextGold);
  textLabel(profile, "NameCaption", ctx, "profile.name", {40, 160, 520, 36}, 22, TextAlign::Left);
  eng::GameObject& field = panel(profile, "NameInput", {40, 200, 520, 56}, {0.95f, 0.95f, 0.95f, 1.0f});
  eng::ui::InputField& input = field.add<eng::ui::InputField>();
  input.characterLimit = 20;
  input.targetGraphic = eng::Ref<eng::ui::Graphic>(field.get<eng::ui::Image>());
  input.textComponent = label(field, "Text", "", {12, 0, 496, 56}, 28, TextAlign::Left, {0.1f, 0.1f, 0.1f, 1.0f});
  input.onEndEdit.add(stats, "SetName");
  stats._InputField = input;
  textLabel(profile, "KillsCaption", ctx, "profile.kills", {40, 290, 360, 44}, 26, TextAlign::Left);
  stats.TotalKillsText = label(profile, "Kills", "0", {400, 290, 160, 44}, 30, TextAlign::Right, kTextGold);
  textLabel(profile, "HeadshotsCaption", ctx, "profile.headshots", {40, 350, 360, 44}, 26, TextAlign::Left);
  stats.TotalHeadshotsText = label(profile, "Headshots", "0", {400, 350, 160, 44}, 30, TextAlign::Right, kTextGold);
  eng::ui::Button& close = textButton(profile, "Close", ctx, "common.back", {200, 436, 200, 60}, kButtonGrey);
  close.onClick.add(menu, "PlayButtonSound");
  close.onClick.addSetActive(profile, false);
}

// Languages: one button per language of the texts, named by its code.
void buildLanguagePanel(MainScreens& s, const SceneContext& ctx) {
  game::Menu& menu = *s.menu;
  eng::GameObject& languages = *s.languages;
  const std::vector<std::string> codes = ctx.content.texts.languages();
  const float height = 180.0f + 80.0f * static_cast<float>(codes.size());
  dialog(languages, {440, 360 - height / 2, 400, height});
  guardModels(languages, s);
  textLabel(languages, "Title", ctx, "language.title", {0, 16, 400, 56}, 36);
  eng::ui::Localization* localization = languages.engine().findObjectOfType<eng::ui::Localization>(true);
  float y = 90;
  for (const std::string& code : codes) {
    eng::ui::Button& choice = textButton(languages, code, ctx, "language." + code, {60, y, 280, 64}, kButtonBlue);
    choice.onClick.add(menu, "PlayButtonSound");
    if (localization) choice.onClick.add(*localization, "SetLanguage", code);
    y += 80;
  }
  eng::ui::Button& ok = textButton(languages, "OK", ctx, "common.ok", {120, y + 10, 160, 60}, kButtonGreen);
  ok.onClick.add(menu, "PlayButtonSound");
  ok.onClick.addSetActive(languages, false);
}

// Consent and privacy: shown on the very first start and from the menu.
void buildConsentPanel(MainScreens& s, const SceneContext& ctx) {
  game::Menu& menu = *s.menu;
  eng::GameObject& consent = *s.consent;
  dialog(consent, {290, 120, 700, 480});
  guardModels(consent, s);
  textLabel(consent, "Title", ctx, "consent.title", {0, 20, 700, 60}, 40);
  textLabel(consent, "Body", ctx, "consent.body", {40, 100, 620, 200}, 24, TextAlign::TopLeft);
  eng::ui::Button& policy = textButton(consent, "Policy", ctx, "consent.policy", {40, 360, 300, 64}, kButtonBlue, 22);
  policy.onClick.add(menu, "OpenUrl", ctx.content.links.privacyPolicy);
  eng::ui::Button& accept = textButton(consent, "Accept", ctx, "consent.accept", {360, 360, 300, 64}, kButtonGreen);
  accept.onClick.add(menu, "PlayButtonSound");
  accept.onClick.addSetActive(consent, false);
}

void buildMain(eng::Engine& engine, const SceneContext& ctx) {
  addLocalization(engine, ctx);
  addAdvertManager(engine, ctx);
  addSoundsManager(engine, ctx);
  addMenuCamera(engine);

  MainScreens s;
  s.canvas = &canvas(engine, "Canvas");
  eng::GameObject& root = *s.canvas;
  addMenuBackdrop(engine, ctx);
  s.mainScreen = &group(root, "MainScreen", {0, 0, 1280, 720});
  s.menu = &s.mainScreen->add<game::Menu>();
  s.player = &engine.create("Player", s.mainScreen);
  s.missionsScreen = &group(root, "MissionsScreen", {0, 0, 1280, 720});
  s.briefing = &engine.create("SelectionPannel", &root);
  s.weaponsScreen = &group(root, "WeaponsScreen", {0, 0, 1280, 720});
  buildCounters(root, ctx);
  buildCoinsScreen(root, ctx);
  s.settings = &engine.create("SettingsScreen", &root);
  s.profile = &engine.create("ProfilePanel", &root);
  s.languages = &engine.create("Languages", &root);
  s.consent = &engine.create("GdprSettings", &root);
  s.loadingScreen = &group(root, "LoadingScreen", {0, 0, 1280, 720});
  s.templates = &group(root, "Templates", {0, 0, 1280, 720});
  s.weaponStage = &engine.create("WeaponStage");

  buildMenuPanel(s, ctx);
  buildSettingsPanel(s, ctx);
  buildProfilePanel(s, ctx);
  buildLanguagePanel(s, ctx);
  buildConsentPanel(s, ctx);
  buildMissionMap(s, ctx);
  buildBriefing(s, ctx);
  buildArmory(s, ctx);
  buildLoadingScreen(s, ctx);
  buildLotteryTemplate(s, ctx);

  game::Menu& menu = *s.menu;
  menu.gdprsettings = s.consent;
  menu.SettingsScreen = s.settings;
  menu.languages = s.languages;
  menu.Player = s.player;
  menu.weaponModels = s.weaponStage;
  menu.weaponsScreen = s.weaponsScreen;
  menu.MissionsScreen = s.missionsScreen;
  menu.Lottery = s.templates->find("Lottery");

  // What scene set-up shows at load: the main menu panel only.
  for (eng::GameObject* hidden : {s.player, s.missionsScreen, s.briefing, s.weaponsScreen, s.weaponStage,
                                  s.settings, s.profile, s.languages, s.consent, s.loadingScreen, s.templates})
    hidden->setActive(false);
}

}  // namespace scenes
