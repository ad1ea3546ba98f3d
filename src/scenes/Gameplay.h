// The mission scene "Gameplay": the player rig, the level manager with one
// level template per mission (0 to 16), the on-screen controls, the minimap,
// the end and overlay screens, the sky and the snow.
//
// Object paths (from the scene's roots):
//   LevelManager                       the level manager
//   Player, Player/MainCamera, Player/MainCamera/Weapons (inventory and swap)
//   IntroCamera, Snow, Diagnostics
//   LevelTemplates/Level_N             the templates (inactive); the live copy is the root Level_N
//   Level_N/Enemies/Enemy_K/{Head,Body,Legs}, Level_N/StartPoint, Level_N/Arena/...
//   ControlCanvas/{Joystick,Fire,NextWeapon,Crouch,Prone}          the on-screen controls
//   FpsCanvas/Hud/{Health,Weapon,Crosshair,AimIndicator}          child 0, always shown
//   FpsCanvas/Consumables/{Grenade,Medkit}/Count                  child 1
//   FpsCanvas/Pause/PauseButton                                    child 2
//   FpsCanvas/Stats/Fps                                            child 3
//   FpsCanvas/Minimap                                              the minimap
//   MissionCanvas/{CompletePanel,FailedPanel,PausePanel,SettingsPanel,RateDialog}
//   MissionCanvas/CompletePanel/{TotalKills,KillsBonus,HeadshotBonus,TotalScore,TotalGold,Achievements}
#pragma once

#include "scenes/Scenes.h"

namespace scenes {

void buildGameplay(eng::Engine& engine, const SceneContext& context);

}  // namespace scenes
