#include "mission/Level_7_Controller.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::StartLevel, SkipStep::Label, SkipStep::Voice, SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::OneAtEndOfFrame, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_7_Controller::traits() const { return kTraits; }

void Level_7_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_7_Controller::StopCutSceneNow() { invoke("StartLevel", 0.01); }

void Level_7_Controller::StartLevel() {
  show(FadeIn);
  show(Player, false);
  enableLevel();
}

const eng::MethodTable& Level_7_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_7_Controller::Skip),
      eng::method("StartTyping", &Level_7_Controller::StartTyping),
      eng::method("StartInstructions", &Level_7_Controller::StartInstructions),
      eng::method("StartLevel", &Level_7_Controller::StartLevel),
      eng::method("StartCutScene", &Level_7_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_7_Controller::StopCutSceneNow),
  };
  return t;
}

}  // namespace game
