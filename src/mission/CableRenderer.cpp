/*
 * Copies the two end objects' positions into points 0 and 1 of the line each frame; a missing end
 * leaves its point unchanged.
 */
#include "mission/CableRenderer.h"

namespace game {

void CableRenderer::start() { cable = object().get<eng::LineRenderer>(); }

void CableRenderer::update() {
  eng::LineRenderer* line = cable.get();
  if (!line) return;
  if (cableStart) line->setPosition(0, cableStart->transform().position());
  if (cableEnd) line->setPosition(1, cableEnd->transform().position());
}

}  // namespace game
