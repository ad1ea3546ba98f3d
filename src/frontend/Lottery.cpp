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

int drawLotteryPrize(eng::Random& random) {
  const int r = static_cast<int>(std::ceil(random.range(0.0f, 4.0f)));
  return r < 0 ? 0 : (r > 4 ? 4 : r);
}

void Lottery::awake() { startingFactor_ = roationFactor; }

void Lottery::update() {
  if (!Spin_now) return;
  if (eng::GameObject* board = RoationBoard.get()) {
    const float degrees =
        roationFactor * -kDegreesPerFactor * speedUp_ * static_cast<float>(engine().time().deltaTime);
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

double Lottery::stepsDegrees(float startFactor) {
  double degrees = 0.0;
  for (float factor = startFactor; factor > 0.0f; factor -= kSlowdown) degrees += factor * kDegreesPerFactor * kStepSeconds;
  return degrees;
}

float Lottery::extraTurn(float startFactor, int from, int segment) {
  // Turning backwards by steps + extra takes segment `from` (at the top) to
  // the top again when (segment - from) * 72 - steps - extra is a whole turn.
  const double wanted = static_cast<double>(segment - from) * kSegmentDegrees - stepsDegrees(startFactor);
  double extra = std::fmod(wanted, 360.0);
  if (extra < 0.0) extra += 360.0;
  return static_cast<float>(extra);
}

int Lottery::segmentShown() const {
  const eng::GameObject* board = RoationBoard.get();
  if (!board) return 0;
  // Segment n sits at n * 72 degrees; turned by z, it is at the top when n * 72 + z is a whole turn.
  const float z = board->transform().localEulerAngles().z;
  const int n = static_cast<int>(std::lround(-z / kSegmentDegrees));
  return ((n % kPrizes) + kPrizes) % kPrizes;
}

std::vector<double> Lottery::edgeTimes(float startFactor, float degreesApart, float first) {
  std::vector<double> times;
  if (degreesApart <= 0) return times;
  double turned = 0.0, next = first > 0.0f ? first : degreesApart, t = 0.0;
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
  prize_ = drawLotteryPrize(engine().random());
  const int from = segmentShown();
  const double steps = stepsDegrees(startingFactor_);
  speedUp_ = steps > 0 ? static_cast<float>((steps + extraTurn(startingFactor_, from, prize_)) / steps) : 1.0f;
  setControlsUsable(false);
  startSequence(Rotate());
  if (eng::AudioSource* sound = object().get<eng::AudioSource>()) {
    const int distance = ((prize_ - from) % kPrizes + kPrizes) % kPrizes;
    if (static_cast<std::size_t>(distance) < spinSounds.size()) sound->clip = spinSounds[static_cast<std::size_t>(distance)];
    sound->play();
  }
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
      // At rest on the prize's segment, whatever the frames made of the turn.
      if (eng::GameObject* board = RoationBoard.get())
        board->transform().setLocalEulerAngles({0.0f, 0.0f, -kSegmentDegrees * static_cast<float>(prize_)});
      show(PopupParticle, true);
      Prefs(*this).transaction([&] {
        ApplyPrize(prize_);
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
