#include "frontend/Lottery.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "frontend/FrontServices.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

namespace {

void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

int drawLotteryPrize(eng::Random& random) {
  const int r = static_cast<int>(std::ceil(random.range(0.0f, 4.0f)));
  return r < 0 ? 0 : (r > 4 ? 4 : r);
}

void Lottery::awake() { startingFactor_ = roationFactor; }

void Lottery::update() {
  if (!Spin_now) return;
  if (eng::GameObject* board = RoationBoard.get()) {
    const float degrees = roationFactor * -kDegreesPerFactor * static_cast<float>(engine().time().deltaTime);
    board->transform().rotateLocal({0.0f, 0.0f, 1.0f}, degrees);
  }
}

void Lottery::setControlsUsable(bool usable) {
  if (eng::ui::Button* b = SpinButton.get()) b->interactable = usable;
  if (eng::ui::Button* b = CloseButton.get()) b->interactable = usable;
}

double Lottery::spinSeconds(float startFactor) {
  return kStepSeconds * std::ceil(std::max(0.0f, startFactor) / kSlowdown);
}

std::vector<double> Lottery::edgeTimes(float startFactor, float degreesApart) {
  std::vector<double> times;
  if (degreesApart <= 0) return times;
  double turned = 0.0, next = degreesApart, t = 0.0;
  for (float factor = startFactor; factor > 0.0f; factor -= kSlowdown, t += kStepSeconds) {
    const double speed = factor * kDegreesPerFactor;
    const double end = turned + speed * kStepSeconds;
    for (; next <= end; next += degreesApart) times.push_back(t + (next - turned) / speed);
    turned = end;
  }
  return times;
}

void Lottery::Spin() {
  MyCoinManager* wallet = MyCoinManager::Instance;
  if (Spin_now || !wallet) return;
  const int g = wallet->GetGold();
  if (g < kSpinGold) return;
  SpinCount += 1;
  if (SpinCount == kAdvertEvery + 1) {
    showInterstitialAd();
    SpinCount = 1;
  }
  // The gold and the promise of a prize are saved together, and the prize with the
  // promise's end, so that the save never holds a spin paid and not rewarded.
  Prefs(*this).transaction([&] {
    wallet->AddGold(-kSpinGold);
    save::set(Prefs(*this), save::kLotterySpinning, 1);
  });
  for (const auto* popUp : {&EnergyPopUp, &CashPopUp, &GoldPopUp, &MedipackPopUp, &GrenadesPopUp}) show(*popUp, false);
  show(PopupParticle, false);
  // Every spin starts from the configured speed, so every spin turns and pays.
  roationFactor = startingFactor_;
  setControlsUsable(false);
  startSequence(Rotate());
  if (eng::AudioSource* sound = object().get<eng::AudioSource>()) sound->play();
}

eng::Sequence Lottery::Rotate() {
  while (roationFactor > 0.0f) {
    Spin_now = true;
    co_await eng::wait(kStepSeconds);
    roationFactor -= kSlowdown;
    // A factor that is not a multiple of 20 would pass 0 without touching
    // it; stopping at or below 0 keeps such a wheel from turning forever.
    if (roationFactor <= 0.0f) {
      roationFactor = 0.0f;
      Spin_now = false;
      show(PopupParticle, true);
      Prefs(*this).transaction([&] {
        ApplyPrize(drawLotteryPrize(engine().random()));
        save::set(Prefs(*this), save::kLotterySpinning, 0);
      });
      setControlsUsable(true);
    }
  }
}

void Lottery::ApplyPrize(int r) {
  const eng::Ref<eng::GameObject>* popUps[] = {&EnergyPopUp, &CashPopUp, &GoldPopUp, &MedipackPopUp, &GrenadesPopUp};
  if (r >= 0 && r < static_cast<int>(std::size(popUps))) show(*popUps[r], true);
  PayPrize(Prefs(*this), r);
}

void Lottery::PayPrize(eng::SaveStore& prefs, int r) {
  MyCoinManager* wallet = MyCoinManager::Instance;
  switch (r) {
    case 0:
      if (wallet) wallet->AddEnergy(70);
      break;
    case 1:
      if (wallet) wallet->AddCoins(500);
      break;
    case 2:
      if (wallet) wallet->AddGold(10);
      break;
    case 3:
      save::add(prefs, save::kMedkits, 2);
      break;
    case 4:
      save::add(prefs, save::kGrenades, 3);
      break;
    default:
      break;
  }
}

void Lottery::PayUnfinishedSpin(const eng::Component& from) {
  eng::SaveStore& prefs = Prefs(from);
  if (save::get(prefs, save::kLotterySpinning) != 1) return;
  const int r = drawLotteryPrize(from.engine().random());
  from.engine().log().write("Lottery: the prize of a spin the game did not finish: " + std::to_string(r));
  prefs.transaction([&] {
    PayPrize(prefs, r);
    save::set(prefs, save::kLotterySpinning, 0);
  });
}

void Lottery::Destroy() {
  object().sendMessageUpwards("ActivePlayer");
  showInterstitialAd();
  engine().destroy(&object());
}

const eng::MethodTable& Lottery::methodTable() {
  static const eng::MethodTable t{
      eng::method("Spin", &Lottery::Spin),
      eng::method("Destroy", &Lottery::Destroy),
  };
  return t;
}

}  // namespace game
