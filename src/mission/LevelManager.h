// The mission scene's manager: at the start it reads the chosen mission,
// hands the scene's player, camera, minimap, controls and weapons to that
// mission's level template and makes the live level from it (whose own
// atmosphere gives the scene its sky, fog and air). When the level reports
// the mission complete it hides the controls and, a second later, shows the
// complete screen (and, after an even-numbered mission, the rating dialog).
// When the player dies before the mission is complete it shows the failed
// screen.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/RadarMap.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/WeaponInventory.h"

namespace game {

class Level;

class LevelManager : public eng::Behaviour<LevelManager> {
 public:
  eng::Ref<eng::RadarMap> _RadarMap;
  eng::Ref<eng::Camera> _CameraFarSettings;
  eng::Ref<eng::WeaponInventory> _WeaponInventory;
  eng::Ref<eng::InputState> _InputState;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> Player_Controls;
  eng::Ref<eng::GameObject> Rate_Dlg;
  eng::Ref<eng::GameObject> Comp_Dlg;
  eng::Ref<eng::GameObject> Failed_Dlg;
  std::vector<eng::Ref<eng::TouchButton>> UIButton_Handlers;
  eng::Ref<eng::GameObject> FpsCanvasControls;
  std::vector<eng::Ref<Level>> _Levels;
  int levelNumber = 0;

  void start() override;
  void LevelComplete(int numberOfkills);
  // The player's death event.
  void PlayerDied();

  // The live level made at the start (empty before).
  Level* level() const { return live_.get(); }

  static const eng::MethodTable& methodTable();

 private:
  eng::Sequence CompleteDlgWait();
  void SetButtonHadlersFalse();
  eng::Ref<Level> live_;
};

}  // namespace game
