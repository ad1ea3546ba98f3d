#include "mission/Level_6_Controller.h"

#include "mission/Level.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::Label, SkipStep::Voice, SkipStep::StartLevel, SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::OneAtEndOfFrame, 3.0, true, kSkip};

}  // namespace

const LevelTraits& Level_6_Controller::traits() const { return kTraits; }

void Level_6_Controller::StartCutScene() {
  show(FadeIn);
  show(SpyCam);
  show(ImageEffects);
}

void Level_6_Controller::StopCutSceneNow() { invoke("StartLevel", 0.5); }

void Level_6_Controller::StartLevel() {
  show(FadeIn);
  show(SpyCam, false);
  show(ImageEffects, false);
  enableLevel();
  if (Level* level = _level.get())
    if (eng::InputState* input = level->_InputState.get()) input->proneHold = true;
}

const eng::MethodTable& Level_6_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_6_Controller::Skip),
      eng::method("StartTyping", &Level_6_Controller::StartTyping),
      eng::method("StartInstructions", &Level_6_Controller::StartInstructions),
      eng::method("StartLevel", &Level_6_Controller::StartLevel),
      eng::method("StartCutScene", &Level_6_Controller::StartCutScene),
      eng::method("StopCutSceneNow", &Level_6_Controller::StopCutSceneNow),
  };
  return t;
}

}  // namespace game
