/*
 * Plays one keyframed clip at a time, writing its sampled tracks straight into local transforms.
 * Entering a state rewinds the clock and poses at time 0; an update then advances the clock,
 * poses, fires the events passed over and last looks for a transition. Event handlers may switch
 * the state in the middle of an update, so entries_ is compared after each message and a change
 * abandons the rest of that update.
 */
#include "platform/kits/Animator.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

glm::vec3 AnimationTrack::sample(double time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key at or after `time` closes the segment: with keys at 0, 1 and 3, time 2 gives a =
  // 1, b = 3 and u = 0.5.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (time > b.time) continue;
    const double span = b.time - a.time;
    const float u = span > 0.0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * u;
  }
  return keys.back().value;
}

void Animator::setBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(const std::string& name) { triggers_.insert(name); }

void Animator::resetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::play(std::string_view state) {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) {
      enter(i);
      return true;
    }
  return false;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  const AnimationClip* c = current();
  return c ? c->name : none;
}

const AnimationClip* Animator::current() const { return state_ < states.size() ? &states[state_] : nullptr; }

void Animator::onEnable() {
  if (states.empty()) {
    state_ = kNone;
    return;
  }
  // A default name that matches no state falls back to the first one, so a non-empty list leaves
  // some state current.
  if (defaultState.empty() || !play(defaultState)) enter(0);
}

void Animator::enter(std::size_t index) {
  state_ = index;
  time_ = 0.0;
  // Below zero so that an event at time 0 passes the exclusive lower bound and fires on the next
  // update.
  firedUpTo_ = -1.0;
  finished_ = false;
  // Counts re-entry of the same state too, which comparing state_ alone would miss.
  ++entries_;
  pose();
}

void Animator::pose() {
  const AnimationClip* clip = current();
  if (!clip) return;
  for (const AnimationTrack& track : clip->tracks) {
    GameObject* target = track.path.empty() ? &object() : object().find(track.path);
    if (!target || track.keys.empty()) continue;
    const glm::vec3 v = track.sample(time_);
    Transform& t = target->transform();
    switch (track.property) {
      case AnimatedProperty::Position: t.localPosition = v; break;
      case AnimatedProperty::Rotation: t.localRotation = eulerToQuat(v); break;
      case AnimatedProperty::Scale: t.localScale = v; break;
    }
  }
}

bool Animator::fireEvents(double fromExclusive, double toInclusive) {
  const AnimationClip* clip = current();
  if (!clip) return false;
  const std::uint64_t entry = entries_;
  // Copy the names first: a handler may change this animator's states.
  std::vector<AnimationEvent> due;
  for (const AnimationEvent& e : clip->events)
    if (e.time > fromExclusive && e.time <= toInclusive + kTimeEpsilon) due.push_back(e);
  // Stable, so events that share a time fire in the order they are listed.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const AnimationEvent& e : due) {
    object().sendMessage(e.method, e.arg);
    // Leaving here skips the write to firedUpTo_ below, which would otherwise overwrite the reset
    // made by enter() and swallow the new clip's first events.
    if (entry != entries_ || !isActiveAndEnabled()) return false;
  }
  firedUpTo_ = toInclusive + kTimeEpsilon;  // what fell inside the tolerance has fired
  return true;
}

bool Animator::transitionNow() {
  const AnimationClip* clip = current();
  if (!clip) return false;
  for (const AnimatorTransition& tr : transitions) {
    // An empty `from` excludes the target itself, so a boolean that stays true does not restart
    // the target clip every frame.
    if (tr.from.empty() ? tr.to == clip->name : tr.from != clip->name) continue;
    if (tr.atEnd && !finished_) continue;
    const bool hold = std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const AnimatorCondition& c) {
      return c.trigger ? triggers_.contains(c.parameter) : getBool(c.parameter) == c.value;
    });
    if (!hold) continue;
    for (const AnimatorCondition& c : tr.conditions)
      if (c.trigger) triggers_.erase(c.parameter);
    if (play(tr.to)) return true;
  }
  return false;
}

void Animator::update() {
  const AnimationClip* clip = current();
  if (!clip) return;
  // A negative speed holds the clip still instead of running it backwards.
  const double step = std::max(0.0, engine().time().deltaTime * static_cast<double>(speed));
  const double length = clip->length;
  double next = time_ + step;
  if (clip->loop && length > 0.0) {
    // Every pass over the clip's end fires the rest of that pass's events, then starts a new one.
    for (int wraps = 0; next >= length - kTimeEpsilon && wraps < 1000; ++wraps) {
      // With length 1, time_ 0.9 and a step of 0.3, next is 1.2: this pass poses and fires up to
      // 1, then carries 0.2 into a new pass.
      time_ = length;
      pose();
      if (!fireEvents(firedUpTo_, length)) return;
      finished_ = true;
      next -= length;
      firedUpTo_ = -1.0;
    }
    // A wrap taken within the tolerance just before the end leaves next slightly negative.
    time_ = std::max(0.0, next);
  } else {
    if (next >= length - kTimeEpsilon) {
      next = length;
      finished_ = true;
    }
    time_ = next;
  }
  pose();
  if (!fireEvents(firedUpTo_, time_)) return;
  // Comes after the events, so those at the clip's end fire before an `atEnd` transition leaves
  // the state.
  transitionNow();
}

const MethodTable& Animator::methodTable() {
  static const MethodTable t{method("SetTrigger", &Animator::setTriggerByName),
                             method("ResetTrigger", &Animator::resetTriggerByName),
                             method("Play", &Animator::playByName)};
  return t;
}

}  // namespace eng
