#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"

namespace game {

class ChangeWeapons;

// The older single-scene mission of "Scene-Game": one scene holds the
// player, the enemies, the controls, an instructions screen and the
// level-complete dialog, and this manager switches them by timers. Only
// mission 1 is set up and can be completed; any other mission number only
// counts kills and offers the next-mission and home buttons.
class MyGameManager : public eng::Behaviour<MyGameManager> {
 public:
  eng::Ref<eng::InputState> _InputState;
  eng::Ref<eng::WeaponInventory> _WeaponInventory;
  eng::Ref<eng::ShooterPlayer> _ShooterPlayer;
  eng::Ref<eng::GameObject> Player;
  std::vector<eng::Ref<eng::GameObject>> Enemies;
  eng::Ref<eng::GameObject> GameControls;
  eng::Ref<eng::GameObject> instructions;
  eng::Ref<eng::GameObject> AchivementController;
  std::vector<int> levelKills;  // kills required; only mission 1's (the first) is used
  eng::Ref<eng::GameObject> Loading;
  eng::Ref<eng::GameObject> LevelComplete_Dlg;
  eng::Ref<eng::GameObject> Ammo;
  std::vector<eng::Ref<eng::TouchButton>> UIButton_Handlers;
  eng::Ref<eng::GameObject> SpyCam;
  // For a mission this scene has no set-up for (every number but 1): the
  // screen with the next-mission and home buttons, shown at start, so the
  // scene is never a dead end.
  eng::Ref<eng::GameObject> OtherMission;

  static constexpr const char* kScene = "Scene-Game";
  static constexpr int kLastMission = 20;  // NextLevel wraps from here to 1
  static constexpr int kStartSlot = 7;
  static constexpr int kFirstSwapWeapon = 3;

  void awake() override;
  void start() override;

  // The instructions screen's continue button.
  void InstructionsCompleted();
  void EnemyDied();
  void NextLevel();
  void Home();
  void SetMusic(bool value);

  int kills() const { return enemyKills; }
  int secondWeapon() const { return equipedWeapn; }

  static const eng::MethodTable& methodTable();

 private:
  void ShowInstructions();
  void LoadLevelData();
  void SetButtonHadlersFalse();
  eng::Sequence SetObject(eng::Ref<eng::GameObject> go, bool value, float time);
  eng::Sequence SetBgSound(bool value, float time);

  eng::Ref<eng::AudioSource> _AudioSource;
  eng::Ref<ChangeWeapons> _ChangeWeapons;
  int instructionsNumber = 0;
  int instructionsCounter = 1;
  int enemyKills = 0;
  int equipedWeapn = 0;
  int levelNumber = 0;
};

}  // namespace game
