// The reward wheel. Each spin costs 5 gold, turns the wheel for ten seconds
// in five slowing steps and pays one of five prizes (energy, coins, gold,
// medkits, grenades), drawn as the spin starts: the wheel, whose segment n
// (n * 72 degrees round from the top, anticlockwise) shows prize n, turns a
// little further than its five steps would take it (at most a turn more,
// spread over the whole spin), so that it comes to rest with the prize's
// segment under the pointer at the top. Every fourth spin of one opening
// comes after an advert, and closing the wheel shows one too. The menu makes a fresh wheel
// from a template at every opening, so a wheel's counters last one opening.
// A spin's gold and its prize are saved as one action: "LotterySpinning" is 1
// from the moment the gold is taken until the prize is paid, and a spin the
// game did not finish (it was closed or killed while the wheel turned) pays
// its prize at the next menu start.
#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace game {

// The prize number of one draw: a uniform real in [0, 4] rounded up, so 0
// (energy) comes only for an exact 0 and 1 to 4 each one time in four.
int drawLotteryPrize(eng::Random& random);

class Lottery : public eng::Behaviour<Lottery> {
 public:
  static constexpr int kSpinGold = 5;
  static constexpr int kAdvertEvery = 4;
  // The wheel turns at 10 degrees a second per unit of its factor, which
  // drops by 20 every 2 seconds until it reaches 0.
  static constexpr float kDegreesPerFactor = 10.0f;
  static constexpr float kSlowdown = 20.0f;
  static constexpr double kStepSeconds = 2.0;
  // How long a spin from `startFactor` turns, and the moments (seconds from
  // the spin) at which it has turned another `degreesApart`: when the
  // pointer passes the edge of a segment, for the wheel's ticking.
  static double spinSeconds(float startFactor);
  // `first`: how far the wheel turns to the first edge (a whole step when 0).
  static std::vector<double> edgeTimes(float startFactor, float degreesApart, float first = 0.0f);
  static constexpr int kPrizes = 5;
  static constexpr float kSegmentDegrees = 360.0f / kPrizes;
  // The degrees a spin's five steps turn the wheel.
  static double stepsDegrees(float startFactor);
  // How much further than its steps a spin turns to rest with `segment`
  // under the pointer, from the segment `from` that is under it: 0 to 360.
  static float extraTurn(float startFactor, int from, int segment);

  // The sound of a spin for each distance in segments from the segment under
  // the pointer to the prize's (0 to 4): its ticks come as its edges pass.
  std::vector<eng::ClipRef> spinSounds;
  // The segment under the pointer.
  int segmentShown() const;

  float roationFactor = 100.0f;  // degrees per second / 10; a positive multiple of 20
  eng::Ref<eng::GameObject> RoationBoard;
  eng::Ref<eng::GameObject> PopupParticle;
  eng::Ref<eng::GameObject> EnergyPopUp;
  eng::Ref<eng::GameObject> GrenadesPopUp;
  eng::Ref<eng::GameObject> GoldPopUp;
  eng::Ref<eng::GameObject> MedipackPopUp;
  eng::Ref<eng::GameObject> CashPopUp;
  // Not usable while the wheel turns, so a spin that took gold always pays.
  eng::Ref<eng::ui::Button> SpinButton;
  eng::Ref<eng::ui::Button> CloseButton;

  void Spin();
  void Destroy();
  // Shows prize r's pop-up and pays it (r outside 0..4 pays nothing).
  void ApplyPrize(int r);
  static void PayPrize(eng::SaveStore& prefs, int r);
  // Pays the prize of a spin whose gold was taken and whose prize was not paid.
  static void PayUnfinishedSpin(const eng::Component& from);
  bool spinning() const { return Spin_now; }

  void awake() override;
  void update() override;
  static const eng::MethodTable& methodTable();

 private:
  eng::Sequence Rotate();
  void setControlsUsable(bool usable);

  bool Spin_now = false;
  int SpinCount = 1;
  float startingFactor_ = 100.0f;
  int prize_ = -1;       // drawn at the start of the spin, paid at its end
  float speedUp_ = 1.0f;  // the turn's share beyond its steps, over the whole spin
};

}  // namespace game
