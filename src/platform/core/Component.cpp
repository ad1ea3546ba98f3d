/*
 * Passes a component's requests on to the object that holds it and, through that object, to the
 * engine's scheduler and log. transform() and engine() reach through the object, so the component
 * has to be attached first. setEnabled() turns a change of the flag into the matching activation
 * or disable callback, and call() runs methods by name through the table from methods().
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

const MethodTable& Component::methods() const {
  static const MethodTable none;
  return none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroyPending_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is awake only the flag changes; no callback runs.
  if (!object_ || !awoken_) return;
  if (enabled && object_->activeInHierarchy()) {
    engine().activate(*this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    onDisable();
  }
}

std::uint64_t Component::startSequence(Sequence seq) {
  if (!object_ || !object_->activeInHierarchy() || destroyPending_) {
    log("Sequence not started: object '" + (object_ ? object_->name() : std::string("?")) + "' is inactive");
    return 0;
  }
  // Lets stopAllSequences() skip the scheduler for a component that never started one.
  ownsSequences_ = true;
  return engine().scheduler().start(*this, std::move(seq));
}

// True means that the method was found and called, not that a sequence is running.
bool Component::startSequence(std::string_view method, const Arg& arg) { return call(method, arg); }

void Component::stopSequence(std::uint64_t id) {
  if (id) engine().scheduler().stop(id);
}

void Component::stopAllSequences() {
  if (ownsSequences_) engine().scheduler().stopOwnedBy(this);
}

void Component::invoke(std::string_view method, double delay) {
  engine().scheduler().invoke(*this, std::string(method), delay);
}

void Component::cancelInvoke(std::string_view method) { engine().scheduler().cancelInvoke(this, method); }

bool Component::isInvoking(std::string_view method) const {
  return engine().scheduler().isInvoking(this, method);
}

bool Component::call(std::string_view method, const Arg& arg) {
  const Method* m = methods().find(method);
  if (!m) return false;
  m->call(*this, arg);
  return true;
}

void Component::log(std::string_view line) const { engine().log().write(line); }

}  // namespace eng
