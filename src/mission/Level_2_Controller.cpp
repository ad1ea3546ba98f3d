#include "mission/Level_2_Controller.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::Own, SkipStep::StartLevel, SkipStep::Label, SkipStep::Voice,
                              SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::Two, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_2_Controller::traits() const { return kTraits; }

void Level_2_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_2_Controller::StopCutSceneNow() { invoke("StartLevel", 1.5); }

void Level_2_Controller::StartLevel() {
  show(Spycam, false);
  show(FadeIn);
  enableLevel();
}

void Level_2_Controller::CutScene2Wait() {
  show(Spycam);
  show(Player, false);
  invoke("StartLevel", 5.0);
}

void Level_2_Controller::EnemyDead() {
  if (++enemiesCount != kDeathsToDestination) return;
  show(destinationParticle);
  if (eng::Animator* companion = CompanionAnimator.get()) companion->setBool("Sit", false);
}

const eng::MethodTable& Level_2_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_2_Controller::Skip),
      eng::method("StartTyping", &Level_2_Controller::StartTyping),
      eng::method("StartInstructions", &Level_2_Controller::StartInstructions),
      eng::method("StartLevel", &Level_2_Controller::StartLevel),
      eng::method("StartCutScene", &Level_2_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_2_Controller::StopCutSceneNow),
      eng::method("StartCutScene2", &Level_2_Controller::StartCutScene2),
      eng::method("CutScene2Wait", &Level_2_Controller::CutScene2Wait),
      eng::method("EnemyDead", &Level_2_Controller::EnemyDead),
  };
  return t;
}

}  // namespace game
