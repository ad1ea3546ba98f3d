/*
 * Turns the chosen level number into a live level, then puts up the screens that end the mission.
 * start() fills in the level's template and instantiates it, so the copy begins with its
 * references set. The saved level-complete flag ties the rest together: start() clears it,
 * LevelComplete() sets it and PlayerDied() reads it. levelNumber, settled in start(), later
 * decides on the rating dialog.
 */
#include "mission/LevelManager.h"

#include <algorithm>

#include "mission/ChangeWeapons.h"
#include "mission/Level.h"
#include "mission/MissionEnd.h"
#include "platform/core/Engine.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void LevelManager::start() {
  // A mission begins running however its scene was loaded: Restart on the
  // pause panel (or on a timer's freeze) comes from a time scale of 0, under
  // which the intro would never run and the mission would stay frozen.
  engine().time().timeScale = 1.0;
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* music = wallet->music()) music->volume = 0.1f;
  save::set(Prefs(*this), save::kLevelComplete, 0);
  MissionEnd::headshots = 0;
  levelNumber = save::get(Prefs(*this), save::kLevelNumber);
  if (_Levels.empty()) {
    log("The mission scene has no level templates");
    return;
  }
  const int last = static_cast<int>(_Levels.size()) - 1;
  if (levelNumber < 0 || levelNumber > last) {
    // An old or hand-edited save: play the nearest mission, as the briefing showed it.
    const int nearest = std::clamp(levelNumber, 0, last);
    log("LevelNumber " + std::to_string(levelNumber) + " is not a mission; playing mission " + std::to_string(nearest));
    // The member changes but the save keeps its number. With nine templates a saved 12 becomes 8
    // and -1 becomes 0.
    levelNumber = nearest;
  }
  Level* templ = _Levels[static_cast<std::size_t>(levelNumber)].get();
  if (!templ) {
    log("Level template " + std::to_string(levelNumber) + " is missing");
    return;
  }
  eng::WeaponInventory* inventory = _WeaponInventory.get();
  templ->_ChangeWeapons = eng::Ref<ChangeWeapons>(inventory ? inventory->object().get<ChangeWeapons>() : nullptr);
  templ->_WeaponInventory = _WeaponInventory;
  templ->Player = Player;
  templ->_InputState = _InputState;
  templ->_RadarMap = _RadarMap;
  templ->_CameraFarSettings = _CameraFarSettings;
  templ->Player_Controls = Player_Controls;
  templ->FpsCanvasControls = FpsCanvasControls;
  templ->_levelManager = eng::Ref<LevelManager>(this);
  // Hides children 1 to 3 of the canvas and leaves child 0 as it is.
  if (eng::GameObject* canvas = FpsCanvasControls.get())
    for (std::size_t i = 1; i <= 3; ++i)
      if (eng::GameObject* group = canvas->child(i)) group->setActive(false);
  // The template has to be complete by now, because the copy is made from its present state.
  eng::GameObject& copy = engine().instantiate(templ->object());
  copy.setActive(true);
  live_ = eng::Ref<Level>(copy.get<Level>());
}

void LevelManager::LevelComplete(int numberOfkills) {
  // Set before the one-second wait, so a death during that wait brings up no failed screen.
  save::set(Prefs(*this), save::kLevelComplete, 1);
  MissionEnd::kills = numberOfkills;
  show(Player_Controls, false);
  SetButtonHadlersFalse();
  startSequence(CompleteDlgWait());
}

void LevelManager::PlayerDied() {
  if (save::get(Prefs(*this), save::kLevelComplete) == 1) return;
  show(Failed_Dlg, true);
}

eng::Sequence LevelManager::CompleteDlgWait() {
  co_await eng::wait(1.0);
  show(Comp_Dlg, true);
  // levelNumber is a zero-based index into _Levels, so 0, 2 and 4 pass this test while 1 and 3 do
  // not.
  if (levelNumber % 2 == 0 && save::get(Prefs(*this), save::kRatingShown) == 0)
    show(Rate_Dlg, true);
}

void LevelManager::SetButtonHadlersFalse() {
  for (const auto& handler : UIButton_Handlers)
    if (eng::TouchButton* b = handler.get()) b->SetReleased();
}

const eng::MethodTable& LevelManager::methodTable() {
  static const eng::MethodTable t{eng::method("LevelComplete", &LevelManager::LevelComplete),
                                  eng::method("PlayerDied", &LevelManager::PlayerDied)};
  return t;
}

}  // namespace game
