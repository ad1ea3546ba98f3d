#include "mission/ActiveteAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/kits/Animator.h"

namespace game {

// The name decides, not the tag.
void ActiveteAnimator::onTriggerEnter(eng::GameObject& other) {
  if (other.name() != "Player") return;
  if (eng::Animator* animator = other.get<eng::Animator>()) animator->setBool("Sit", false);
}

}  // namespace game
