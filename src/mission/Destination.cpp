#include "mission/Destination.h"

#include "platform/core/GameObject.h"

namespace game {

// The tag decides, not the name: only the player rig carries the "Player" tag.
void Destination::onTriggerEnter(eng::GameObject& other) {
  if (other.tag() == "Player") object().sendMessageUpwards("EndMission");
}

}  // namespace game
