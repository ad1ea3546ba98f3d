// Pictures of models drawn on the processor, once, at start: a weapon's icon
// for the armory and the briefing, a mission's place for the map. A small
// rasteriser with a depth buffer, flat light as the window's, four samples a
// pixel, and a dark outline round the silhouette: the drawn style the
// interface's icons share.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Visuals.h"
#include "platform/shooter/Skeleton.h"
#include "platform/ui/Widgets.h"

namespace models {

struct PaintView {
  int width = 256;
  int height = 128;
  // The way the view looks (from the eye into the picture), in the model's frame.
  glm::vec3 forward{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 light{0.35f, -0.8f, 0.45f};  // the way the light travels
  float ambient = 0.45f;
  float margin = 0.06f;     // share of the picture left round the model
  float outline = 2.0f;     // pixels; 0 for none
  glm::vec4 outlineColour{0.05f, 0.06f, 0.05f, 1.0f};
  glm::vec4 background{0.0f};  // transparent by default
  // From straight above (a map of a place): the whole box given, not the
  // model's own bounds, is fitted into the picture.
  bool fitBox = false;
  glm::vec3 boxLow{0.0f};
  glm::vec3 boxHigh{0.0f};
};

// The model seen along view.forward, orthographically, fitted into the
// picture. `bones` (may be null) poses a skinned model.
eng::ui::Picture paintModel(const eng::ModelMesh& mesh, const PaintView& view, const eng::BoneMatrices* bones = nullptr);

}  // namespace models
