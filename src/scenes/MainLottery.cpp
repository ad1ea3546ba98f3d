// The lottery wheel's template in "Main": hidden under Canvas/Templates, and
// copied under the main menu panel each time the player opens the wheel.
#include "frontend/Lottery.h"
#include "scenes/MainScreens.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

struct Prize {
  const char* popUp;
  const char* key;
  const char* sprite;
};

constexpr int kSegments = 5;

// Five equal segments around the disc, one per prize, in prize order.
void buildDisc(eng::GameObject& disc) {
  const char* amounts[kSegments] = {"70", "500", "10", "2", "3"};
  for (int i = 0; i < kSegments; ++i) {
    eng::GameObject& segment = group(disc, "Segment" + std::to_string(i), {0, 0, 400, 400});
    segment.transform().setLocalEulerAngles({0.0f, 0.0f, 360.0f / kSegments * static_cast<float>(i)});
    label(segment, "Amount", amounts[i], {170, 40, 60, 50}, 30, TextAlign::Center, kTextGold);
  }
}

// A spin as the player hears it: a tick each time the pointer passes into
// the next segment, slowing with the wheel, and a chime when it stops.
eng::ClipRef spinSound(const SceneContext& ctx, float startFactor) {
  std::vector<eng::ClipLibrary::Placed> parts;
  for (double t : game::Lottery::edgeTimes(startFactor, 360.0f / kSegments)) parts.push_back({"Wheel.Tick", t, 1.0f});
  parts.push_back({"Wheel.Prize", game::Lottery::spinSeconds(startFactor), 1.0f});
  return ctx.clips.composed("Wheel.Spin", std::move(parts));
}

}  // namespace

void buildLotteryTemplate(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& wheel = panel(*s.templates, "Lottery", {0, 64, 1280, 656}, kOverlayDim);
  guardModels(wheel, s);
  game::Lottery& lottery = wheel.add<game::Lottery>();
  lottery.roationFactor = static_cast<float>(ctx.content.menu.wheelSpeed);
  eng::AudioSource& sound = wheel.add<eng::AudioSource>();
  sound.clip = spinSound(ctx, lottery.roationFactor);

  textLabel(wheel, "Title", ctx, "lottery.title", {240, 12, 800, 56}, 44, TextAlign::Center, kTextGold);
  textLabel(wheel, "Cost", ctx, "lottery.cost", {240, 72, 800, 40}, 26);
  eng::ui::Image& disc = picture(wheel, "Wheel", "lottery_wheel", {440, 120, 400, 400});
  buildDisc(disc.object());
  lottery.RoationBoard = disc.object();
  picture(wheel, "Pointer", "lottery_pointer", {620, 104, 40, 40}, kButtonRed);

  eng::ui::Button& spin = textButton(wheel, "Spin", ctx, "lottery.spin", {430, 548, 200, 76}, kButtonGreen, 32);
  spin.onClick.add(lottery, "Spin");
  lottery.SpinButton = spin;
  eng::ui::Button& close = textButton(wheel, "Close", ctx, "common.close", {650, 548, 200, 76}, kButtonGrey);
  close.onClick.add(*s.menu, "PlayButtonSound");
  close.onClick.add(lottery, "Destroy");
  lottery.CloseButton = close;

  eng::ui::Image& sparkle = picture(wheel, "Particle", "prize_sparkle", {0, 0, 1280, 656}, {1.0f, 0.9f, 0.4f, 0.35f});
  sparkle.raycastTarget = false;
  sparkle.object().setActive(false);
  lottery.PopupParticle = sparkle.object();

  const Prize prizes[5] = {{"EnergyPopUp", "lottery.energy", "prize_energy"},
                           {"CashPopUp", "lottery.coins", "prize_coins"},
                           {"GoldPopUp", "lottery.gold", "prize_gold"},
                           {"MedipackPopUp", "lottery.medkits", "prize_medkits"},
                           {"GrenadesPopUp", "lottery.grenades", "prize_grenades"}};
  eng::Ref<eng::GameObject>* fields[5] = {&lottery.EnergyPopUp, &lottery.CashPopUp, &lottery.GoldPopUp,
                                          &lottery.MedipackPopUp, &lottery.GrenadesPopUp};
  for (int i = 0; i < 5; ++i) {
    eng::GameObject& popUp = panel(wheel, prizes[i].popUp, {390, 180, 500, 300}, kPanelBlue);
    picture(popUp, "Icon", prizes[i].sprite, {200, 24, 100, 100});
    textLabel(popUp, "Text", ctx, prizes[i].key, {20, 140, 460, 60}, 32, TextAlign::Center, kTextGold);
    eng::ui::Button& collect = textButton(popUp, "Collect", ctx, "lottery.collect", {150, 214, 200, 66}, kButtonGreen);
    collect.onClick.add(*s.menu, "PlayButtonSound");
    collect.onClick.addSetActive(popUp, false);
    collect.onClick.addSetActive(sparkle.object(), false);
    popUp.setActive(false);
    *fields[i] = popUp;
  }
}

}  // namespace scenes
