#include "mission/Level_5_Controller.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::StartLevel, SkipStep::Own, SkipStep::Label, SkipStep::Voice,
                              SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::OneAtEndOfFrame, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_5_Controller::traits() const { return kTraits; }

void Level_5_Controller::takeReferences() {
  eng::GameObject* truck = Truck.get();
  TruckAnimator = eng::Ref<eng::Animator>(truck ? truck->get<eng::Animator>() : nullptr);
  TruckAudioSource = eng::Ref<eng::AudioSource>(truck ? truck->get<eng::AudioSource>() : nullptr);
}

void Level_5_Controller::StartCutScene() {
  show(FadeIn);
  show(Truck);
}

void Level_5_Controller::stopTruck() {
  if (eng::AudioSource* sound = TruckAudioSource.get()) sound->volume = 0.0f;
  if (eng::Animator* animator = TruckAnimator.get()) animator->setEnabled(false);
  for (const auto& tyre : tyres)
    if (eng::AutoMover* spinner = tyre.get()) spinner->setEnabled(false);
}

void Level_5_Controller::StopCutSceneNow() {
  stopTruck();
  invoke("StartLevel", 0.4);
}

void Level_5_Controller::StartLevel() {
  show(FadeIn);
  show(TruckCamera, false);
  enableLevel();
}

const eng::MethodTable& Level_5_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_5_Controller::Skip),
      eng::method("StartTyping", &Level_5_Controller::StartTyping),
      eng::method("StartInstructions", &Level_5_Controller::StartInstructions),
      eng::method("StartLevel", &Level_5_Controller::StartLevel),
      eng::method("StartCutScene", &Level_5_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_5_Controller::StopCutSceneNow),
  };
  return t;
}

}  // namespace game
