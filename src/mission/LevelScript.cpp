#include "mission/LevelScript.h"

#include <algorithm>

#include "mission/Level.h"
#include "mission/TypingText.h"
#include "platform/core/Engine.h"

namespace game {

namespace {

constexpr double kBeforeEachLine = 0.2;

using enum SkipStep;
using enum BriefingRuns;
constexpr SkipStep kSkip1[] = {Controls, Label, Voice, StartLevel};
constexpr SkipStep kSkip2and3[] = {Own, StartLevel, Label, Voice, Controls};
constexpr SkipStep kSkip5[] = {StartLevel, Own, Label, Voice, Controls};
constexpr SkipStep kSkip6[] = {Label, Voice, StartLevel, Controls};
constexpr SkipStep kSkipOthers[] = {StartLevel, Label, Voice, Controls};

// The nine level scripts side by side: how each runs its briefing, how long
// a typed line stays up, whether it opens on a cut-scene, and the steps of
// Skip in their order.
constexpr LevelTraits kLevelTraits[] = {
    /* 1 */ {Two, 3.0, true, kSkip1},
    /* 2 */ {Two, 3.0, true, kSkip2and3},
    /* 3 */ {Two, 3.0, true, kSkip2and3},
    /* 4 */ {Two, 3.0, true, kSkipOthers},
    /* 5 */ {OneAtEndOfFrame, 3.0, true, kSkip5},
    /* 6 */ {OneAtEndOfFrame, 3.0, true, kSkip6},
    /* 7 */ {OneAtEndOfFrame, 3.0, true, kSkipOthers},
    /* 8 */ {Two, 4.0, true, kSkipOthers},
    /* 9 */ {One, 4.0, false, kSkipOthers},
};

}  // namespace

const LevelTraits& levelTraits(int level) {
  return kLevelTraits[static_cast<std::size_t>(std::clamp(level, 1, 9) - 1)];
}

void LevelScript::takeOwnReferences() {
  if (referencesTaken) return;
  referencesTaken = true;
  _level = eng::Ref<Level>(object().get<Level>());
  takeReferences();
  _AudioSource = eng::Ref<eng::AudioSource>(object().get<eng::AudioSource>());
}

void LevelScript::start() {
  takeOwnReferences();
  // Skip pressed before the script first ran (in the frame the level was
  // made) has already started the level and shown the controls. This guard
  // stays on purpose: no intro is shown after Skip (an intro played behind
  // the player's back would be wrong), and playing it now would leave the
  // controls to a briefing that never ends.
  if (skip) return;
  if (traits().cutScene) {
    StartCutScene();
    startSequence(StartInstructions());
  } else {
    startSequence(StartInstructions());
    StartLevel();
  }
}

eng::Sequence LevelScript::StartInstructions() {
  switch (traits().runs) {
    case BriefingRuns::Two:
      co_await StartTyping();
      startSequence(StartTyping());
      break;
    case BriefingRuns::OneAtEndOfFrame:
      co_await eng::endOfFrame();
      // A wait begun after a frame's drawing counts from the next frame, so
      // the run starts there: its line comes one frame after the others' do.
      co_await eng::nextFrame();
      startSequence(StartTyping());
      break;
    case BriefingRuns::One:
      co_await StartTyping();
      break;
  }
}

double LevelScript::briefingSeconds() const {
  const TypingText* typing = _typingText.get();
  double seconds = 0;
  for (const std::string& line : Instructions)
    seconds += kBeforeEachLine + (typing ? typing->typingSeconds(line) : 0.0) + traits().holdSeconds;
  return seconds;
}

eng::Sequence LevelScript::StartTyping() {
  // The flag is read before the run and again after its wait, before its
  // line is shown: Skip pressed in that wait would otherwise leave the line
  // typed over the controls. A run whose line is up finishes (hidden).
  if (skip) {
    co_await eng::nextFrame();
    co_await eng::nextFrame();
    co_return;
  }
  co_await eng::wait(kBeforeEachLine);
  if (skip) co_return;
  log("Instruction Increment");
  const int n = ++instructionRunningNumber;
  const int lines = static_cast<int>(Instructions.size());
  if (n > lines) {
    co_await eng::nextFrame();
    co_return;
  }
  const auto index = static_cast<std::size_t>(n - 1);
  TypingText* typing = _typingText.get();
  if (typing) {
    typing->object().setActive(true);
    typing->InputText = Instructions[index];
  }
  if (eng::AudioSource* voice = _AudioSource.get(); voice && index < InstructionsVoices.size())
    voice->playOneShot(InstructionsVoices[index]);
  // The typewriter runs as this script's step: hiding the panel does not stop it.
  if (typing) co_await typing->Type();
  co_await eng::wait(traits().holdSeconds);
  if (TypingText* panel = _typingText.get()) panel->object().setActive(false);
  log("Running Typing IF");
  if (n == lines)
    if (Level* level = _level.get()) level->EnableControls();
  co_await eng::nextFrame();
}

void LevelScript::Skip() {
  takeOwnReferences();
  skip = true;
  for (SkipStep step : traits().skip) {
    switch (step) {
      case SkipStep::Own:
        skipOwnStep();
        break;
      case SkipStep::StartLevel:
        StartLevel();
        break;
      case SkipStep::Label:
        if (TypingText* panel = _typingText.get()) panel->object().setActive(false);
        break;
      case SkipStep::Voice:
        silence(_AudioSource.get());
        break;
      case SkipStep::Controls:
        if (Level* level = _level.get()) level->EnableControls();
        break;
    }
  }
}

void LevelScript::enableLevel() {
  if (Level* level = _level.get()) level->setEnabled(true);
}

void LevelScript::silence(eng::AudioSource* source) const {
  if (!source) return;
  source->stop();
  // The voice lines and the level music are one-shots, which stop() leaves playing.
  if (eng::AudioSystem* audio = engine().find<eng::AudioSystem>()) audio->stopSource(source, true);
}

const eng::MethodTable& LevelScript::methodTable() {
  static const eng::MethodTable t{
      eng::method("Skip", &LevelScript::Skip),
      eng::method("StartTyping", &LevelScript::StartTyping),
      eng::method("StartInstructions", &LevelScript::StartInstructions),
      eng::method("StartLevel", &LevelScript::StartLevel),
  };
  return t;
}

const eng::MethodTable& LevelScript::cutSceneMethods() {
  static const eng::MethodTable t{methodTable(),
                                  {
                                      eng::method("StartCutScene", &LevelScript::StartCutScene),
                                      eng::method("StopCutSceneNow", &LevelScript::StopCutSceneNow),
                                  }};
  return t;
}

const eng::MethodTable& IntroCharacterScript::methodTable() {
  static const eng::MethodTable t{cutSceneMethods(),
                                  {
                                      eng::method("StartCutScene2", &IntroCharacterScript::StartCutScene2),
                                      eng::method("CutScene2Wait", &IntroCharacterScript::CutScene2Wait),
                                  }};
  return t;
}

void IntroCharacterScript::takeReferences() {
  eng::GameObject* character = Player.get();
  playerAnimator = eng::Ref<eng::Animator>(character ? character->get<eng::Animator>() : nullptr);
  playerrAudioSource = eng::Ref<eng::AudioSource>(character ? character->get<eng::AudioSource>() : nullptr);
}

void IntroCharacterScript::StartCutScene2() {
  if (eng::AudioSource* steps = playerrAudioSource.get()) steps->volume = 0.0f;
  if (eng::Animator* animator = playerAnimator.get()) {
    animator->setBool("run", false);
    animator->setBool("cover", true);
  }
  invoke("CutScene2Wait", 1.0);
}

void IntroCharacterScript::skipOwnStep() {
  if (eng::Animator* animator = playerAnimator.get()) animator->object().setActive(false);
}

}  // namespace game
