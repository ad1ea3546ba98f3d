// The lottery wheel's template in "Main": hidden under Canvas/Templates, and
// copied under the main menu panel each time the player opens the wheel.
#include "frontend/Lottery.h"
#include "frontend/PrizeBurst.h"
#include "scenes/MainScreens.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

struct Prize {
  const char* popUp;
  const char* key;
  const char* sprite;
};

constexpr int kSegments = game::Lottery::kPrizes;

// Five equal segments around the disc, one per prize, in prize order, each
// with its amount and its prize's icon: segment n is turned n fifths of a
// turn anticlockwise from the top, as the disc's picture draws it.
void buildDisc(eng::GameObject& disc) {
  const char* amounts[kSegments] = {"70", "500", "10", "2", "3"};
  const char* icons[kSegments] = {"prize_energy", "prize_coins", "prize_gold", "prize_medkits", "prize_grenades"};
  for (int i = 0; i < kSegments; ++i) {
    eng::GameObject& segment = group(disc, "Segment" + std::to_string(i), {0, 0, 400, 400});
    pivotAtMiddle(segment);
    segment.transform().setLocalEulerAngles({0.0f, 0.0f, 360.0f / kSegments * static_cast<float>(i)});
    label(segment, "Amount", amounts[i], {160, 26, 80, 50}, 34, TextAlign::Center, kTextWhite).bold = true;
    picture(segment, "Icon", icons[i], {176, 80, 48, 48});
  }
}

// A spin as the player hears it: a tick each time the pointer passes into
// the next segment, slowing with the wheel, and a chime when it stops. A
// spin to a prize `distance` segments on turns that much further (see
// Lottery::extraTurn): its edges come that much sooner. The pointer starts
// at a segment's middle, half a segment from the first edge.
eng::ClipRef spinSound(const SceneContext& ctx, float startFactor, int distance) {
  const double steps = game::Lottery::stepsDegrees(startFactor);
  const float speedUp = static_cast<float>((steps + game::Lottery::extraTurn(startFactor, 0, distance)) / steps);
  const float apart = game::Lottery::kSegmentDegrees / speedUp;
  std::vector<eng::ClipLibrary::Placed> parts;
  for (double t : game::Lottery::edgeTimes(startFactor, apart, apart / 2)) parts.push_back({"Wheel.Tick", t, 1.0f});
  parts.push_back({"Wheel.Prize", game::Lottery::spinSeconds(startFactor), 1.0f});
  return ctx.clips.composed("Wheel.Spin." + std::to_string(distance), std::move(parts));
}

}  // namespace

void buildLotteryTemplate(MainScreens& s, const SceneContext& ctx) {
  eng::GameObject& wheel = panel(*s.templates, "Lottery", {0, 64, 1280, 656}, kOverlayDim);
  guardModels(wheel, s);
  game::Lottery& lottery = wheel.add<game::Lottery>();
  lottery.roationFactor = static_cast<float>(ctx.content.menu.wheelSpeed);
  wheel.add<eng::AudioSource>();
  for (int distance = 0; distance < kSegments; ++distance)
    lottery.spinSounds.push_back(spinSound(ctx, lottery.roationFactor, distance));

  textLabel(wheel, "Title", ctx, "lottery.title", {240, 12, 800, 56}, 44, TextAlign::Center, kTextGold);
  textLabel(wheel, "Cost", ctx, "lottery.cost", {240, 72, 800, 40}, 26);
  eng::ui::Image& disc = picture(wheel, "Wheel", "lottery_wheel", {440, 120, 400, 400});
  pivotAtMiddle(disc.object());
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

  const Prize prizes[5] = {{"EnergyPopUp", "lottery.energy", "prize_energy"},
                           {"CashPopUp", "lottery.coins", "prize_coins"},
                           {"GoldPopUp", "lottery.gold", "prize_gold"},
                           {"MedipackPopUp", "lottery.medkits", "prize_medkits"},
                           {"GrenadesPopUp", "lottery.grenades", "prize_grenades"}};
  eng::Ref<eng::GameObject>* fields[5] = {&lottery.EnergyPopUp, &lottery.CashPopUp, &lottery.GoldPopUp,
                                          &lottery.MedipackPopUp, &lottery.GrenadesPopUp};
  std::vector<eng::ui::Button*> collects;
  for (int i = 0; i < 5; ++i) {
    eng::GameObject& popUp = panel(wheel, prizes[i].popUp, {390, 180, 500, 300}, kPanelBlue);
    picture(popUp, "Icon", prizes[i].sprite, {200, 24, 100, 100});
    textLabel(popUp, "Text", ctx, prizes[i].key, {20, 140, 460, 60}, 32, TextAlign::Center, kTextGold);
    eng::ui::Button& collect = textButton(popUp, "Collect", ctx, "lottery.collect", {150, 214, 200, 66}, kButtonGreen);
    collect.onClick.add(*s.menu, "PlayButtonSound");
    collect.onClick.addSetActive(popUp, false);
    collects.push_back(&collect);
    popUp.setActive(false);
    *fields[i] = popUp;
  }
  // A short burst round the prize's icon (the pop-ups share their place),
  // over the pop-up: shown when a prize is won.
  eng::ui::Image& burst = picture(wheel, "Particle", "prize_burst", {390 + 250 - 120, 180 + 74 - 120, 240, 240});
  burst.raycastTarget = false;
  pivotAtMiddle(burst.object());
  burst.object().add<game::PrizeBurst>();
  burst.object().setActive(false);
  lottery.PopupParticle = burst.object();
  for (eng::ui::Button* collect : collects) collect->onClick.addSetActive(burst.object(), false);
}

}  // namespace scenes
