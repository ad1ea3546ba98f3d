#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Visuals.h"

namespace game {

// Draws a cable between two moving points with the line renderer on its object.
class CableRenderer : public eng::Behaviour<CableRenderer> {
 public:
  void start() override;
  void update() override;

 private:
  eng::Ref<eng::LineRenderer> cable;

 public:
  eng::Ref<eng::GameObject> cableStart;
  eng::Ref<eng::GameObject> cableEnd;
};

}  // namespace game
