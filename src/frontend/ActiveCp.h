// A panel that opens over other screens hides the 3D models under it (the
// armory's weapons, the menu's player) and, when it closes, brings back the
// ones whose screen is still showing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class ActiveCp : public eng::Behaviour<ActiveCp> {
 public:
  eng::Ref<eng::GameObject> WeaponModels;
  eng::Ref<eng::GameObject> WeaponsScreen;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> MainScreen;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
