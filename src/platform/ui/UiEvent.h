// A list of calls bound to a control in scene data (a button's click, a
// slider's change). Each call names a component and one of its operations
// by name, or an object whose active flag it sets, so copying a screen copies
// its bindings with the references re-pointed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Method.h"
#include "platform/core/Ref.h"

namespace eng::ui {

struct UiCall {
  Ref<Component> target;   // a component and the name of one of its operations
  Ref<GameObject> object;  // or an object, with method "SetActive"
  std::string method;
  Arg arg;                 // the fixed argument; ignored when passValue is set
  bool passValue = false;  // pass the control's new value instead (slider, toggle, input field)
};

class UiEvent {
 public:
  void add(Component& target, std::string method, Arg arg = {}) {
    calls_.push_back(UiCall{Ref<Component>(target), {}, std::move(method), std::move(arg), false});
  }
  void addValue(Component& target, std::string method) {
    calls_.push_back(UiCall{Ref<Component>(target), {}, std::move(method), {}, true});
  }
  void addSetActive(GameObject& object, bool active) {
    calls_.push_back(UiCall{{}, Ref<GameObject>(object), "SetActive", active, false});
  }
  void invoke(const Arg& value = {}) const;
  const std::vector<UiCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }

 private:
  std::vector<UiCall> calls_;
};

}  // namespace eng::ui
