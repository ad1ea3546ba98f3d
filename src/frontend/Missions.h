// The mission map: every mission up to the highest unlocked one shows its
// number, every later one a lock. Pressing an unlocked mission records it as
// the mission to play and opens the briefing panel; a locked one does
// nothing. It also has an advert button that pays 50 coins and web links.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class Missions : public eng::Behaviour<Missions> {
 public:
  // Child k of Levels is the button of mission k + 1: its child 2 is the
  // unlocked decoration, child 3 the number label, child 4 the lock.
  eng::Ref<eng::GameObject> Levels;
  eng::Ref<eng::GameObject> SelectionPannel;

  void ButtonClicked(int number);
  void OpenSelectionPannel();
  void PlayButtonSound();
  void OnBack();
  void OpenUrl(std::string url);
  void ShowAd();

  void start() override;
  static const eng::MethodTable& methodTable();

 private:
  void UpdateMissions();
  bool VerifyClickedNumber();

  int unlockedLevel = 0;
  int clickedNumber = 0;
};

}  // namespace game
