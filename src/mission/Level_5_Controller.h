#pragma once

#include <vector>

#include "mission/LevelScript.h"
#include "platform/kits/AutoMover.h"

namespace game {

// Mission level 5: the player rides in on a truck, seen from the ride
// camera; when the ride's animation ends the truck falls silent and still
// and the level starts.
class Level_5_Controller : public eng::Behaviour<Level_5_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> Truck;
  eng::Ref<eng::GameObject> TruckCamera;
  std::vector<eng::Ref<eng::AutoMover>> tyres;
  eng::Ref<eng::GameObject> FadeIn;

  void StopCutSceneNow() override;
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void takeReferences() override;
  void StartCutScene() override;
  void StartLevel() override;
  void skipOwnStep() override { stopTruck(); }
  void stopTruck();

  eng::Ref<eng::AudioSource> TruckAudioSource;
  eng::Ref<eng::Animator> TruckAnimator;
};

}  // namespace game
