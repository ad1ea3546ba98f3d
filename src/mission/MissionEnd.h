// The mission scene's end and overlay screens: mission complete, mission
// failed, pause and settings. Each screen carries one MissionEnd whose type
// decides what happens the first time the screen is shown (the complete
// screen pays the score and unlocks the next mission); all of them share the
// button operations: armory, mission map, restart, resume, quit, advert for
// coins, web link, music switch and sensitivity slider.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

enum class MissionEndTypes { complete = 0, failed = 1, paused = 2, settings = 3, other = 4 };

class MissionEnd : public eng::Behaviour<MissionEnd> {
 public:
  // The kill count of the mission last completed, for the life of the app.
  static inline int kills = 0;
  // Head-shot kills of the mission being played: set back to 0 when the
  // mission scene starts, so that a completion pays only for its own.
  static inline int headshots = 0;

  MissionEndTypes _MissionEndTypes = MissionEndTypes::other;
  eng::Ref<eng::ui::Text> Total_Kills_Text;
  eng::Ref<eng::ui::Text> KillsBonus_Text;
  eng::Ref<eng::ui::Text> HeadshotBonus_Text;
  eng::Ref<eng::ui::Text> TotalScore_Text;
  eng::Ref<eng::ui::Text> TotalGold_Text;
  eng::Ref<eng::ui::Slider> _Slider;

  void start() override;

  void Weapons();
  void Restart();
  void NextLevel();
  void Resume();
  void ExitGame();
  void OpenUrl(std::string url);
  void ShowAd();
  void SetMusic(bool value);
  void OnSliderValueChanged(float value);
  // A head-shot kill in this mission (the player's head-shot event).
  void CountHeadshot();

  static const eng::MethodTable& methodTable();

 private:
  int bonus = 50;
  void MissionComplte();
  void MissionFailed();
  int score() const { return bonus * kills + headshots * 10; }
};

}  // namespace game
