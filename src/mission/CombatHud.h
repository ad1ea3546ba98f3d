// The fight on the player's screen: a hit marker round the crosshair when
// the player's shot hits an enemy (white for a hit, gold for a head, red
// for a kill), a red glow at the edge of the screen on the side a hit came
// from (ahead at the top, behind at the bottom), and all four edges beating
// red while health is low.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"

namespace game {

class CombatHud : public eng::Behaviour<CombatHud> {
 public:
  enum Side { Front, Right, Back, Left };

  eng::Ref<eng::ShooterPlayer> player;
  eng::Ref<eng::WeaponInventory> weapons;
  eng::Ref<eng::GameObject> view;                // the camera: which way the player looks
  std::array<eng::Ref<eng::GameObject>, 4> edges;  // by Side; their images glow
  eng::Ref<eng::GameObject> hitMarker;
  eng::Ref<eng::GameObject> headMarker;
  eng::Ref<eng::GameObject> killMarker;
  float flashTime = 0.7f;     // seconds a hit's glow takes to fade
  float markerTime = 0.3f;    // seconds a hit marker shows
  float lowHealth = 35.0f;    // below this the edges beat
  float edgeAlpha = 0.75f;    // the strongest glow

  // Where a hit from `origin` lands for a player at `eye` looking along `forward`.
  static Side sideOf(glm::vec3 eye, glm::vec3 forward, glm::vec3 origin);
  // How strongly each edge glows now (0 to 1).
  float glow(Side side) const { return glow_[side]; }

  void update() override;

 private:
  std::array<float, 4> glow_{};
  double seenHurt_ = -1.0;
  Side hurtSide_ = Front;
  float hurtStrength_ = 0.0f;
};

}  // namespace game
