// The armory of "Main": its widgets, the gold-brick dialog, and the 3D stage
// with one model per weapon of the content's weapon table.
#include "frontend/EffectLifetime.h"
#include "frontend/FirstRoute.h"
#include "frontend/WeaponsSelection.h"
#include "scenes/MainScreens.h"
#include "state/MyCoinUI.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

// The weapon's model from the weapon table, centred on the stage and turned
// side on, a little larger than life.
void buildWeaponModel(eng::GameObject& model, const SceneContext& ctx, const content::Weapon& w) {
  constexpr float kStageScale = 1.15f;
  const eng::ModelRef& mesh = ctx.models().weapon(w.name);
  const glm::vec3 centre = (mesh->low + mesh->high) * 0.5f;
  model.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  model.transform().localScale = glm::vec3(kStageScale);
  model.transform().localPosition = model.transform().localRotation.get() * (-centre * kStageScale);
  model.add<eng::MeshShape>().mesh = mesh;
}

eng::ui::Image& ratingBar(eng::GameObject& row, const std::string& name, Rect r) {
  eng::GameObject& back = panel(row, name, r, {0.2f, 0.2f, 0.2f, 1.0f});
  eng::ui::Image& fill = picture(back, "Fill", "rating_fill", {0, 0, r.w, r.h}, kButtonGreen);
  fill.fillMethod = eng::ui::FillMethod::Horizontal;
  return fill;
}

// The stage: the weapon on show sits right of the info column, in front of
// the camera, turned so that its lit top and its muzzle face the player; one
// model per weapon, and the purchase sparkle.
void buildWeaponStage(eng::GameObject& stage, const SceneContext& ctx, game::WeaponsSelection& armory) {
  stage.transform().localPosition = {0.9f, -0.1f, 3.0f};
  stage.transform().setLocalEulerAngles({-20.0f, 30.0f, 0.0f});
  const auto& weapons = ctx.content.armory.weapons;
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const content::Weapon& w = weapons[i];
    eng::GameObject& model = stage.engine().create("Weapon" + std::to_string(i), &stage);
    buildWeaponModel(model, ctx, w);
    model.setActive(false);
    armory.Models.emplace_back(model);
    game::WeaponsSelection::Weapons record;
    record.weaponID = w.id;
    record.weaponName = w.name;
    record.weaponPrice = w.price;
    record.weaponLevel.assign(w.ratings.begin(), w.ratings.end());
    armory._Weapons.push_back(record);
  }
  // The purchase sparkle's original, hidden; each purchase copies it onto the stage.
  eng::GameObject& effect = stage.engine().create("BuyParticleTemplate", &stage);
  eng::ParticleEmitter& sparks = effect.add<eng::ParticleEmitter>();
  sparks.count = 120;
  sparks.area = {1.5f, 1.0f, 1.5f};
  sparks.fallSpeed = 0.8f;
  sparks.color = {1.0f, 0.85f, 0.3f, 1.0f};
  effect.add<game::EffectLifetime>().seconds = 1.5;
  effect.setActive(false);
  armory.BuyParticle = effect;
}

// Left column: what the weapon on show is.
void buildWeaponInfo(eng::GameObject& screen, const SceneContext& ctx, game::WeaponsSelection& armory) {
  eng::GameObject& info = panel(screen, "Info", {30, 80, 440, 420}, kPanelDark);
  textLabel(info, "Title", ctx, "armory.title", {20, 10, 400, 50}, 34, TextAlign::Left, kTextGold);
  armory.WeaponName = label(info, "Name", "", {20, 64, 400, 56}, 38, TextAlign::Left);
  textLabel(info, "PriceCaption", ctx, "armory.price", {20, 126, 160, 44}, 26, TextAlign::Left);
  armory.WeaponPrice = label(info, "Price", "", {180, 126, 240, 44}, 30, TextAlign::Left, kTextGold);
  eng::GameObject& levels = group(info, "Levels", {20, 190, 400, 220});
  const char* rows[4][2] = {{"Damage", "armory.damage"},
                            {"Accuracy", "armory.accuracy"},
                            {"Range", "armory.range"},
                            {"FireRate", "armory.fireRate"}};
  for (int k = 0; k < 4; ++k) {
    eng::GameObject& row = group(levels, rows[k][0], {0, 54.0f * k, 400, 44});
    textLabel(row, "Caption", ctx, rows[k][1], {0, 0, 140, 44}, 22, TextAlign::Left);
    armory.WeaponLevels_Bar.emplace_back(ratingBar(row, "Bar", {140, 12, 170, 20}));
    armory.WeaponLevels.emplace_back(label(row, "Value", "", {318, 0, 82, 44}, 22, TextAlign::Right));
  }
}

// The balances the player spends here, shown a moment after the screen opens.
void buildArmoryWallet(eng::GameObject& screen, const SceneContext& ctx, game::WeaponsSelection& armory) {
  eng::GameObject& wallet = panel(screen, "CoinsPanel", {30, 520, 440, 64}, kPanelDark);
  textLabel(wallet, "CoinsCaption", ctx, "counters.coins", {16, 0, 110, 64}, 22, TextAlign::Left);
  eng::ui::Text& coins = label(wallet, "Coins", "", {126, 0, 100, 64}, 26, TextAlign::Left, kTextGold);
  textLabel(wallet, "GoldCaption", ctx, "counters.gold", {236, 0, 90, 64}, 22, TextAlign::Left);
  eng::ui::Text& gold = label(wallet, "Gold", "", {326, 0, 100, 64}, 26, TextAlign::Left, kTextGold);
  game::MyCoinUI& display = wallet.add<game::MyCoinUI>();
  display.coins = coins;
  display.Gold = gold;
  wallet.setActive(false);
  armory.cp = wallet;
}

// Carousel and actions.
void buildArmoryActions(eng::GameObject& screen, const SceneContext& ctx, game::WeaponsSelection& armory) {
  eng::ui::Button& previous = button(screen, "Previous", "<", {500, 300, 80, 100}, kButtonGrey, 48);
  previous.onClick.add(armory, "OnPrevious");
  eng::ui::Button& next = button(screen, "Next", ">", {1170, 300, 80, 100}, kButtonGrey, 48);
  next.onClick.add(armory, "OnNext");
  eng::ui::Button& buy = textButton(screen, "Buy", ctx, "armory.buy", {820, 610, 220, 76}, kButtonOrange, 30);
  buy.onClick.add(armory, "BuyWeapon");
  armory.BuyButton = buy;
  eng::ui::Button& equip = textButton(screen, "Equip", ctx, "armory.equip", {820, 610, 220, 76}, kButtonBlue, 30);
  equip.onClick.add(armory, "EquipeWeapon");
  armory.EquipeButton = equip;
  eng::ui::Button& play = textButton(screen, "Play", ctx, "menu.play", {820, 610, 220, 76}, kButtonGreen, 30);
  play.onClick.add(armory, "OpenNextScreen");
  armory.PlayButton = play;
  // The way on: named for where it leads, with a line for a first-time player.
  eng::ui::Button& back = textButton(screen, "Back", ctx, "armory.toMissions", {1050, 610, 210, 76}, kButtonGreen, 24);
  back.onClick.add(armory, "OpenNextScreen");
  game::FirstRoute& route = screen.add<game::FirstRoute>();
  route.exitCaption = back.object().find("Text")->get<eng::ui::LocalizedText>();
  eng::ui::Text& hint =
      textLabel(screen, "FirstHint", ctx, "armory.firstHint", {500, 540, 760, 56}, 24, TextAlign::Right, kTextGold);
  route.firstTimeSigns.emplace_back(hint.object());
}

// The gold-brick offer: Yes buys with bricks, No closes and brings the stage
// back. It is modal: the carousel, Buy, Equip, Play and Back wait for the
// answer, so the offer is always for the weapon on show.
void buildGoldOffer(eng::GameObject& screen, eng::GameObject& stage, const SceneContext& ctx,
                    game::WeaponsSelection& armory) {
  eng::GameObject& dialog = group(screen, "BuyWithGoldDlg", {});
  scenes::dialog(dialog, {390, 190, 500, 320}).covers = eng::Ref<eng::GameObject>(screen);
  textLabel(dialog, "Title", ctx, "armory.goldTitle", {0, 16, 500, 56}, 34, TextAlign::Center, kTextGold);
  armory.GoldNeeded_Text = label(dialog, "Question", "", {30, 90, 440, 100}, 28);
  eng::ui::Button& yes = textButton(dialog, "Yes", ctx, "common.yes", {40, 220, 190, 70}, kButtonGreen);
  yes.onClick.add(armory, "BuyWithGold");
  eng::ui::Button& no = textButton(dialog, "No", ctx, "common.no", {270, 220, 190, 70}, kButtonRed);
  no.onClick.add(armory, "PlayButtonSound");
  no.onClick.addSetActive(dialog, false);
  no.onClick.addSetActive(stage, true);
  dialog.setActive(false);
  armory.BuyWithGoldDlg = dialog;
}

}  // namespace

void buildArmory(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& screen = *s.weaponsScreen;
  eng::GameObject& stage = *s.weaponStage;
  game::WeaponsSelection& armory = screen.add<game::WeaponsSelection>();
  armory.MissionScreen = s.missionsScreen;
  armory.SelectionPannel = s.briefing;
  armory.weaponsParent = stage;
  armory.GrenadeAmount = ctx.content.armory.grenades;
  armory.MediKitAmmount = ctx.content.armory.medkits;

  buildWeaponStage(stage, ctx, armory);
  buildWeaponInfo(screen, ctx, armory);
  buildArmoryWallet(screen, ctx, armory);
  buildArmoryActions(screen, ctx, armory);
  buildGoldOffer(screen, stage, ctx, armory);
}

}  // namespace scenes
