// An animation controller: named states, each playing one clip that moves
// the object or its children by keyframes, switched by boolean and trigger
// parameters, with named events that call operations of the object's
// components at set times of a clip (an intro that reports its end, a
// seated character that stands up, a barrier that swings open).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Method.h"

namespace eng {

enum class AnimatedProperty { Position, Rotation, Scale };  // local; rotation as Euler degrees

struct Keyframe {
  double time = 0.0;
  glm::vec3 value{0.0f};
};

// One property of one object, interpolated linearly between keyframes and
// held at the first and last value outside them.
struct AnimationTrack {
  std::string path;  // a descendant of the animator's object by names ("Pole/Tip"); empty for the object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // in time order
  glm::vec3 sample(double time) const;
};

// At `time` into the clip, the named operation is called on every component
// of the animator's object that has it. An event at the clip's length fires
// when the clip ends (once, unless the clip loops).
struct AnimationEvent {
  double time = 0.0;
  std::string method;
  Arg arg;
};

struct AnimationClip {
  std::string name;
  double length = 0.0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;     // a boolean parameter must hold this value
  bool trigger = false;  // the parameter is a trigger: set, and used up by the transition
};

// A move from one state (empty: from any other state) to another when every
// condition holds and, with `atEnd`, the clip has played to its end once.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool atEnd = false;
};

// Enabling the animator starts its default state from the beginning;
// disabling it freezes the pose. Parameters keep their values throughout.
// Time is scaled game time times `speed`.
class Animator : public Behaviour<Animator> {
 public:
  std::vector<AnimationClip> states;  // a state is named after its clip
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
  float speed = 1.0f;

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // Switches to the named state at its start at once; false if there is none.
  bool play(std::string_view state);

  const std::string& currentState() const;
  double stateTime() const { return time_; }
  // The current clip has played to its end (a looping clip: at least once).
  bool clipFinished() const { return finished_; }

  void onEnable() override;
  void update() override;
  static const MethodTable& methodTable();

 private:
  // By-name entries (animation events, bindings) carry their argument by value.
  void setTriggerByName(std::string name) { setTrigger(name); }
  void resetTriggerByName(std::string name) { resetTrigger(name); }
  void playByName(std::string state) { play(state); }
  const AnimationClip* current() const;
  void enter(std::size_t index);
  void pose();
  // False when an event handler switched the state (or disabled the animator).
  bool fireEvents(double fromExclusive, double toInclusive);
  bool transitionNow();

  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  std::size_t state_ = kNone;
  double time_ = 0.0;
  double firedUpTo_ = -1.0;  // events up to this clip time have fired; below 0 on entry
  bool finished_ = false;
  std::uint64_t entries_ = 0;  // counts state entries, so an event handler that switches state stops the rest
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

}  // namespace eng
