#pragma once

#include <vector>

#include "mission/LevelScript.h"
#include "platform/core/Visuals.h"
#include "platform/kits/AutoMover.h"

namespace game {

// Mission level 4: the fighter planes fly over the clouds; five seconds in
// the view fades out and the level starts, and three missiles leave three
// seconds apart. The mission ends when every fighter plane is destroyed.
class Level_4_Controller : public eng::Behaviour<Level_4_Controller, LevelScript> {
 public:
  eng::Ref<eng::Camera> planesCamera;
  eng::Ref<eng::GameObject> FadeOut;
  eng::Ref<eng::GameObject> FadeIn;
  eng::Ref<eng::GameObject> CloudsParticle;
  int NumberfighterPlane = 0;
  std::vector<eng::Ref<eng::AutoMover>> missile;  // entries 0 to 2 are launched

  static constexpr double kCutSceneSeconds = 5.0;
  static constexpr double kFadeSeconds = 2.0;
  static constexpr double kMissileInterval = 3.0;

  void StopCutSceneNow() override;
  void FighterPlaneDestroyed();
  int planesLeft() const { return fighterPlaneCount; }
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void takeReferences() override;
  void StartCutScene() override;
  void StartLevel() override;
  void FireMissile_1();
  void FireMissile_2();
  void FireMissile_3();
  void launch(std::size_t index);

  int fighterPlaneCount = 0;
};

}  // namespace game
