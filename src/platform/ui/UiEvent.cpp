#include "platform/ui/UiEvent.h"

namespace eng::ui {

void UiEvent::invoke(const Arg& value) const {
  // A call may change the screen (and this list with it): work on a copy.
  const std::vector<UiCall> calls = calls_;
  for (const UiCall& c : calls) {
    const Arg& a = c.passValue ? value : c.arg;
    if (Component* t = c.target.get()) {
      t->call(c.method, a);
    } else if (GameObject* o = c.object.get(); o && c.method == "SetActive") {
      o->setActive(argBool(a));
    }
  }
}

}  // namespace eng::ui
