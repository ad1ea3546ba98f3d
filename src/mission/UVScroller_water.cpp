/*
 * Works the offsets out from total game time instead of adding to them each frame, so frame rate
 * does not alter the speed; foam moves sideways at half the other layers' pace.
 */
#include "mission/UVScroller_water.h"

#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"

namespace game {

void UVScroller_water::update() {
  const float t = static_cast<float>(engine().time().time) * scrollSpeed;
  if (eng::MeshShape* model = object().get<eng::MeshShape>()) model->textureOffset = {0.5f * t, t};
  eng::Shape* surface = object().get<eng::Shape>();
  if (!surface) return;
  surface->setTextureOffset("_MainTex", {0.5f * t, t});
  surface->setTextureOffset("_HeightTex", {0.5f * t, t});
  surface->setTextureOffset("_FoamTex", {0.25f * t, t});
}

}  // namespace game
