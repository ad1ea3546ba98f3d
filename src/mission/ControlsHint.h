// The short "how to play" line shown over the view the first time the first
// mission is played: the keys as the desktop settings bind them (or the
// touch controls, when the player uses a touch screen), for a few seconds
// of play. Once shown it is not shown again (the desktop settings remember).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace game {

class ControlsHint : public eng::Behaviour<ControlsHint> {
 public:
  static constexpr double kSeconds = 12.0;

  // The panel shown while the hint is up, and its line.
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::ui::Text> line;

  // On the controls' canvas: its object becomes active when play begins.
  void onEnable() override;
  void update() override;

 private:
  double shownAt_ = -1.0;
};

}  // namespace game
