// The screens of the menu scene, made empty first and filled by one builder
// each, so that every builder can wire its buttons to any other screen.
#pragma once

#include "frontend/Menu.h"
#include "scenes/MainBuild.h"

namespace scenes {

struct MainScreens {
  eng::GameObject* canvas = nullptr;
  eng::GameObject* mainScreen = nullptr;      // the main menu panel, with the player's model
  eng::GameObject* player = nullptr;          // the player's 3D model, a child of the main menu panel
  eng::GameObject* missionsScreen = nullptr;  // the mission map
  eng::GameObject* briefing = nullptr;        // the briefing panel
  eng::GameObject* weaponsScreen = nullptr;   // the armory's widgets
  eng::GameObject* weaponStage = nullptr;     // the armory's 3D weapon display
  eng::GameObject* loadingScreen = nullptr;
  eng::GameObject* settings = nullptr;
  eng::GameObject* profile = nullptr;
  eng::GameObject* languages = nullptr;
  eng::GameObject* consent = nullptr;
  eng::GameObject* templates = nullptr;  // hidden originals that are copied at run time
  game::Menu* menu = nullptr;
};

// Makes `panel` hide the 3D models while it is open and bring back those
// whose screen still shows when it closes.
void guardModels(eng::GameObject& panel, const MainScreens& screens);

void buildMenuPanel(MainScreens& screens, const SceneContext& ctx);
// The panels that open over the menu.
void buildSettingsPanel(MainScreens& screens, const SceneContext& ctx);
void buildProfilePanel(MainScreens& screens, const SceneContext& ctx);
void buildLanguagePanel(MainScreens& screens, const SceneContext& ctx);
void buildConsentPanel(MainScreens& screens, const SceneContext& ctx);
void buildMissionMap(MainScreens& screens, const SceneContext& ctx);
void buildBriefing(MainScreens& screens, const SceneContext& ctx);
void buildLoadingScreen(MainScreens& screens, const SceneContext& ctx);
void buildArmory(MainScreens& screens, const SceneContext& ctx);
void buildLotteryTemplate(MainScreens& screens, const SceneContext& ctx);
void buildCounters(eng::GameObject& canvas, const SceneContext& ctx);

}  // namespace scenes
