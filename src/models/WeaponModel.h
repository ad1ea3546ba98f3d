// A firearm's low-poly model from a few parameters: its frame (how it is
// put together), length, bulk, colours and fittings. The same model is the
// gun in the player's hands, on the armory's stage, in a soldier's hands and
// on its icon.
//
// The weapon's frame: its pistol grip at the origin, the barrel along +Z,
// up along +Y; a soldier's hand holds the origin.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "content/Armory.h"
#include "models/MeshBuilder.h"

namespace models {

using WeaponShape = content::WeaponModel;

// Where a weapon is held and how far it reaches, in its own frame.
struct WeaponGrips {
  glm::vec3 grip{0.0f};
  glm::vec3 foregrip{0.0f, 0.02f, 0.3f};
  float stock = 0.22f;   // from the grip back to the butt
  float muzzle = 0.6f;   // from the grip forwards to the muzzle
  bool oneHanded = false;
};

// Adds the weapon to `builder` under its current placement, bone and
// colour state (the colour is left as it was); returns its grips.
WeaponGrips addWeapon(MeshBuilder& builder, const WeaponShape& shape);

// The weapon alone, in its own frame.
eng::ModelRef weaponMesh(const WeaponShape& shape);

}  // namespace models
