#include "frontend/Lottery.h"

#include <algorithm>
#include <cmath>

#include "frontend/FrontServices.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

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
  wallet->SetGold(g - kSpinGold);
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
      ApplyPrize(drawLotteryPrize(engine().random()));
      setControlsUsable(true);
    }
  }
}

void Lottery::ApplyPrize(int r) {
  MyCoinManager* wallet = MyCoinManager::Instance;
  eng::SaveStore& prefs = Prefs(*this);
  switch (r) {
    case 0:
      show(EnergyPopUp, true);
      if (wallet) wallet->SetEnergy(wallet->GetEnergy() + 70);
      break;
    case 1:
      show(CashPopUp, true);
      if (wallet) wallet->SetCoins(wallet->GetCoins() + 500);
      break;
    case 2:
      show(GoldPopUp, true);
      if (wallet) wallet->SetGold(wallet->GetGold() + 10);
      break;
    case 3:
      show(MedipackPopUp, true);
      save::add(prefs, save::kMedkits, 2);
      break;
    case 4:
      show(GrenadesPopUp, true);
      save::add(prefs, save::kGrenades, 3);
      break;
    default:
      break;
  }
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
