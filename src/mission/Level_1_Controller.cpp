#include "mission/Level_1_Controller.h"

#include "mission/ChopperPlaneController.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::Controls, SkipStep::Label, SkipStep::Voice, SkipStep::StartLevel};
constexpr LevelTraits kTraits{BriefingRuns::Two, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_1_Controller::traits() const { return kTraits; }

void Level_1_Controller::StartCutScene() {
  show(FadeIn);
  show(helicopter);
  show(ImageEffects);
}

void Level_1_Controller::StopCutSceneNow() {
  show(FadeOut);
  invoke("StartLevel", 1.0);
}

void Level_1_Controller::StartLevel() {
  if (eng::AudioSource* rotor = HelicopterAudioSource.get()) rotor->volume = 0.0f;
  show(ImageEffects, false);
  show(FadeIn);
  show(helicopter, false);
  if (ChopperPlaneController* drop = Airdrop.get()) drop->EndAirdrop();
  enableLevel();
}

const eng::MethodTable& Level_1_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_1_Controller::Skip),
      eng::method("StartTyping", &Level_1_Controller::StartTyping),
      eng::method("StartInstructions", &Level_1_Controller::StartInstructions),
      eng::method("StartLevel", &Level_1_Controller::StartLevel),
      eng::method("StartCutScene", &Level_1_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_1_Controller::StopCutSceneNow),
  };
  return t;
}

}  // namespace game
