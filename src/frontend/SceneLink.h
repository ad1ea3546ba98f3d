// A control's way to another scene by name, for screens whose only job is
// to lead elsewhere (the stand-in mission scene, the parts preview).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class SceneLink : public eng::Behaviour<SceneLink> {
 public:
  std::string sceneName;
  void Open();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
