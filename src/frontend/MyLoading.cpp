/*
 * Starts loading the scene with activation switched off and waits until it is loaded. The new
 * scene takes over only after SwitchScene sets the flag back, which does nothing before a load
 * exists.
 */
#include "frontend/MyLoading.h"

#include "platform/core/Engine.h"

namespace game {

void MyLoading::start() {
  if (sceneName.empty()) return;
  startSequence(LoadInBackground());
}

eng::Sequence MyLoading::LoadInBackground() {
  async = engine().loadSceneAsync(sceneName);
  async->allowSceneActivation = false;
  co_await eng::untilLoaded(async);
}

void MyLoading::SwitchScene() {
  if (async) async->allowSceneActivation = true;
}

const eng::MethodTable& MyLoading::methodTable() {
  static const eng::MethodTable t{eng::method("SwitchScene", &MyLoading::SwitchScene)};
  return t;
}

}  // namespace game
