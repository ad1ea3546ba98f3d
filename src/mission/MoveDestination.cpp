/*
 * Reads the target's position once, in start(), and gives it to the NavAgent on the same object;
 * if either is missing nothing happens.
 */
#include "mission/MoveDestination.h"

#include "platform/kits/NavAgent.h"

namespace game {

void MoveDestination::start() {
  eng::NavAgent* agent = object().get<eng::NavAgent>();
  if (agent && Target) agent->setDestination(Target->transform().position());
}

}  // namespace game
