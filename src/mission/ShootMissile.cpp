/*
 * Turns the missile towards its target each frame and once more on contact, then enables the fuse
 * on its own object if the object struck bears the expected name.
 */
#include "mission/ShootMissile.h"

#include "platform/shooter/ExplosiveFuse.h"

namespace game {

void ShootMissile::start() {
  show(trail, true);
}

void ShootMissile::update() { faceTarget(); }

void ShootMissile::onCollisionEnter(const eng::Collision& collision) {
  faceTarget();
  if (!collision.other || collision.other->name() != kStrikePoint) return;
  if (eng::ExplosiveFuse* fuse = object().get<eng::ExplosiveFuse>()) fuse->setEnabled(true);
}

void ShootMissile::faceTarget() {
  if (eng::GameObject* aim = target.get()) transform().lookAt(aim->transform().position());
}

}  // namespace game
