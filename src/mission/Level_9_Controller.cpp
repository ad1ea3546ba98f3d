#include "mission/Level_9_Controller.h"

namespace game {

namespace {

constexpr SkipStep kSkip[] = {SkipStep::StartLevel, SkipStep::Label, SkipStep::Voice, SkipStep::Controls};
constexpr LevelTraits kTraits{BriefingRuns::One, 4.0, false, kSkip};

}  // namespace

const LevelTraits& Level_9_Controller::traits() const { return kTraits; }

void Level_9_Controller::StartLevel() {
  show(FadeIn);
  enableLevel();
}

void Level_9_Controller::EnemyDead() {
  if (++enemiesCount == kDeathsToDestination) show(DestinationParticle);
}

const eng::MethodTable& Level_9_Controller::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &Level_9_Controller::Skip),
      eng::method("StartTyping", &Level_9_Controller::StartTyping),
      eng::method("StartInstructions", &Level_9_Controller::StartInstructions),
      eng::method("StartLevel", &Level_9_Controller::StartLevel),
      eng::method("EnemyDead", &Level_9_Controller::EnemyDead),
  };
  return t;
}

}  // namespace game
