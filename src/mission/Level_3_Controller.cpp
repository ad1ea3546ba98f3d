#include "mission/Level_3_Controller.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::Own, SkipStep::StartLevel, SkipStep::Label, SkipStep::Voice,
                              SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::Two, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_3_Controller::traits() const { return kTraits; }

void Level_3_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_3_Controller::StopCutSceneNow() { invoke("StartLevel", 1.0); }

void Level_3_Controller::StartLevel() {
  show(FadeIn);
  show(cameraEffects, false);
  show(Spycam, false);
  enableLevel();
}

void Level_3_Controller::CutScene2Wait() {
  show(Player, false);
  show(cameraEffects);
  show(Spycam);
}

void Level_3_Controller::EnemyDead() {
  if (++enemiesCount == kDeathsToDestination) show(destinationParticle);
}

const eng::MethodTable& Level_3_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_3_Controller::Skip),
      eng::method("StartTyping", &Level_3_Controller::StartTyping),
      eng::method("StartInstructions", &Level_3_Controller::StartInstructions),
      eng::method("StartLevel", &Level_3_Controller::StartLevel),
      eng::method("StartCutScene", &Level_3_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_3_Controller::StopCutSceneNow),
      eng::method("StartCutScene2", &Level_3_Controller::StartCutScene2),
      eng::method("CutScene2Wait", &Level_3_Controller::CutScene2Wait),
      eng::method("EnemyDead", &Level_3_Controller::EnemyDead),
  };
  return t;
}

}  // namespace game
