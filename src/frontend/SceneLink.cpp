/*
 * Plays the click, then loads the scene named in sceneName; Open is callable by name.
 */
#include "frontend/SceneLink.h"

#include "frontend/SoundsManager.h"
#include "platform/core/Engine.h"

namespace game {

void SceneLink::Open() {
  playButtonClick();
  engine().loadScene(sceneName);
}

const eng::MethodTable& SceneLink::methodTable() {
  static const eng::MethodTable t{eng::method("Open", &SceneLink::Open)};
  return t;
}

}  // namespace game
