// What every mission level's script shares: the intro that runs when the
// live level is made, the briefing typed line by line with its voice-over,
// the Skip button, and the start-level step that enables the level proper.
// The nine Level_N_Controller classes derive from LevelScript, describe how
// their level differs in a LevelTraits table, and write only the steps that
// are their own: what their cut-scene shows, how it ends, what starting the
// level switches, and their objectives.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "mission/Level.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/Animator.h"

namespace game {

class TypingText;

// How a level starts its briefing's typing runs.
enum class BriefingRuns {
  Two,               // one run, waited for; then a second, not waited for
  OneAtEndOfFrame,   // one run, started after the frame of the script's start
  One,               // one run, waited for
};

// One step of Skip, done in the level's order after the skip flag is set.
enum class SkipStep {
  Own,         // the level's own step (the intro character, the truck)
  StartLevel,  // the start-level step
  Label,       // hide the briefing panel
  Voice,       // silence the voice player (and the level music on it)
  Controls,    // show the player's controls
};

struct LevelTraits {
  BriefingRuns runs = BriefingRuns::Two;
  double holdSeconds = 3.0;  // how long a typed line stays up
  bool cutScene = true;      // without one the level starts with its briefing
  std::span<const SkipStep> skip;
};

// The traits of level script `level` (1 to 9), all nine in one table.
const LevelTraits& levelTraits(int level);

class LevelScript : public eng::Component {
 public:
  // Scene data: the typewriter (its object is the briefing panel), the lines
  // and one voice clip per line.
  eng::Ref<TypingText> _typingText;
  std::vector<std::string> Instructions;
  std::vector<eng::ClipRef> InstructionsVoices;

  void start() override;

  // Ends the intro at once: bound to the briefing's Skip button.
  void Skip();
  // One typing run of the briefing; started by StartInstructions.
  eng::Sequence StartTyping();

  // The operations every level script has by name: Skip, StartTyping,
  // StartInstructions and StartLevel; a level's table inherits them.
  static const eng::MethodTable& methodTable();
  // Those and the two of a level that opens on a cut-scene: StartCutScene
  // and StopCutSceneNow (the end of the cut-scene's timeline).
  static const eng::MethodTable& cutSceneMethods();

  // How long the briefing lasts when nothing skips it: for each line the
  // wait before it, its typing and its hold. Known as soon as the lines and
  // the typewriter are set, so a scene builder can time what follows it.
  double briefingSeconds() const;

  bool skipped() const { return skip; }
  int instructionNumber() const { return instructionRunningNumber; }
  Level* level() const { return _level.get(); }

 protected:
  LevelScript() = default;
  LevelScript(const LevelScript&) = default;

  virtual const LevelTraits& traits() const = 0;
  // Looks up the references the level takes from its own scene objects.
  virtual void takeReferences() {}
  virtual void StartCutScene() {}
  virtual void StopCutSceneNow() {}
  virtual void StartLevel() = 0;
  // The level's own step of Skip (SkipStep::Own).
  virtual void skipOwnStep() {}

  eng::Sequence StartInstructions();

  // Enables the level component, which starts the level the first time.
  void enableLevel();
  // Stops everything playing on a player, one-shots included.
  void silence(eng::AudioSource* source) const;

  eng::Ref<Level> _level;
  eng::Ref<eng::AudioSource> _AudioSource;

 private:
  // The references the script takes from its own object, once.
  void takeOwnReferences();

  bool skip = false;
  bool referencesTaken = false;
  int instructionRunningNumber = 0;
};

// Levels 2 and 3 open on an intro character who runs in with an agent; when
// the agent reaches a trigger ("StartCutScene2") the character stops, takes
// cover, and a second of game time later the level's second cut-scene step
// (CutScene2Wait) follows. Skip takes the character off the scene.
class IntroCharacterScript : public LevelScript {
 public:
  eng::Ref<eng::GameObject> Player;  // the intro character

  void StartCutScene2();
  static const eng::MethodTable& methodTable();

 protected:
  IntroCharacterScript() = default;
  IntroCharacterScript(const IntroCharacterScript&) = default;

  void takeReferences() override;
  void skipOwnStep() override;
  virtual void CutScene2Wait() = 0;

  eng::Ref<eng::AudioSource> playerrAudioSource;
  eng::Ref<eng::Animator> playerAnimator;
};

}  // namespace game
