// The one humanoid model every person of the game is made from: head with
// helmet, cap or hat, torso with a vest, upper and lower arms, hands, legs
// and boots, and the weapon in its hands, each part on its bone of the
// skeleton (platform/shooter/Skeleton.h). A look (colours, headgear, vest,
// face, pack, height and bulk) tells the kinds apart by outline and colour.
#pragma once

#include <string>

#include "content/Looks.h"
#include "models/MeshBuilder.h"
#include "models/WeaponModel.h"
#include "platform/shooter/Skeleton.h"

namespace models {

using content::SoldierLook;

struct SoldierModel {
  eng::ModelRef mesh;  // skinned
  eng::BodyBuild build;
};

SoldierModel buildSoldier(const SoldierLook& look, const WeaponShape& weapon);

}  // namespace models
