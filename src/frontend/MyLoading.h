// Loads a named scene in the background and holds its activation back until
// SwitchScene lets it go, for loading screens set up that way.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace game {

class MyLoading : public eng::Behaviour<MyLoading> {
 public:
  std::string sceneName;  // empty: load nothing

  void SwitchScene();

  void start() override;
  static const eng::MethodTable& methodTable();

 private:
  eng::Sequence LoadInBackground();
  std::shared_ptr<eng::AsyncLoad> async;
};

}  // namespace game
