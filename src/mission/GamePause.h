// The pause button: shows the pause panel and stops game time. The panel's
// own first showing stops time too, but only the first; this makes every
// pause stop it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class GamePause : public eng::Behaviour<GamePause> {
 public:
  eng::Ref<eng::GameObject> pausePanel;

  void Pause();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
