// One mission's level: its enemy total, radar range, sniper start, view
// distance, start point and music. The level manager fills in the scene's
// shared objects and makes the live level from the mission's template. The
// live level starts when its component is first enabled (by the level's
// script): it places and arms the player and from then on counts kills,
// completing the mission when the total is reached.
#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Visuals.h"
#include "platform/kits/RadarBlip.h"
#include "platform/kits/RadarMap.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/WeaponInventory.h"

namespace game {

class ChangeWeapons;
class LevelManager;
class SetPosition;

class Level : public eng::Behaviour<Level> {
 public:
  int numberOfEnemies = 0;
  float RadarDistance = 50.0f;
  bool IsSniperMission = false;
  float CameraFar = 120.0f;
  eng::Ref<LevelManager> _levelManager;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::RadarMap> _RadarMap;
  eng::Ref<eng::Camera> _CameraFarSettings;
  eng::Ref<ChangeWeapons> _ChangeWeapons;
  eng::Ref<eng::WeaponInventory> _WeaponInventory;
  eng::Ref<SetPosition> playerPosition;
  eng::Ref<eng::GameObject> Player_Controls;
  eng::Ref<eng::GameObject> FpsCanvasControls;
  std::vector<eng::Ref<eng::RadarBlip>> enemiesRadarBlips;
  eng::ClipRef levelMusic;
  eng::Ref<eng::InputState> _InputState;

  // Slot numbers of the carried weapons.
  static constexpr int kSwapPartnerSlot = 1;
  static constexpr int kSniperSwapSlot = 7;
  static constexpr int kSniperStartSlot = 13;
  // The slot that carries armory weapon `index` (with "Equipment" 1, the only state the game writes).
  static constexpr int armorySlot(int index) { return index + 2; }

  void start() override;

  void EnableControls();
  void DisableControls();
  void EnemyDied();
  void AddEnemyKills();
  void EndMission();

  int kills() const { return enemyKills; }
  int startSlot() const { return equipedWeapn; }

  static const eng::MethodTable& methodTable();

 private:
  void LoadLevel();
  void showControls(bool on);
  // The player is in play once the level has started and the controls are shown.
  void updateInPlay();
  int enemyKills = 0;
  int equipedWeapn = 0;
  bool started_ = false;
  bool controlsShown_ = false;
};

}  // namespace game
