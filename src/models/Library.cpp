/*
 * Builds meshes and pictures on demand and keeps them in maps, one map per kind. The lookups share
 * one pattern: return the entry stored under the key, otherwise build it, store it and return the
 * stored one. Weapon data passes through weaponModel, which throws for an unknown name before
 * anything is stored. Pictures are stored with only a paint function, so the costly drawing waits
 * until that function is called.
 */
#include "models/Library.h"

#include <algorithm>
#include <stdexcept>

#include "models/ModelPainter.h"
#include "models/PlaceMap.h"

namespace models {

// Turns a missing table entry into an exception, so the builders below can take a reference and
// need no null check.
const content::WeaponModel& Library::weaponModel(const std::string& name) const {
  const content::WeaponModel* model = content_.armory.find(name);
  if (!model) throw std::out_of_range("no weapon \"" + name + "\" in the weapon table");
  return *model;
}

// The returned reference stays good while more looks are added, because a std::map doesn't move
// its entries on insertion.
const SoldierModel& Library::soldier(const std::string& look) {
  if (auto it = soldiers_.find(look); it != soldiers_.end()) return it->second;
  const content::SoldierLook& l = content_.looks.soldier(look);
  return soldiers_.emplace(look, buildSoldier(l, weaponModel(l.weapon))).first->second;
}

const eng::ModelRef& Library::weapon(const std::string& name) {
  if (auto it = weapons_.find(name); it != weapons_.end()) return it->second;
  return weapons_.emplace(name, weaponMesh(weaponModel(name))).first->second;
}

const eng::ModelRef& Library::heldWeapon(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second;
  auto mesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder b(*mesh);
  const WeaponGrips grips = addWeapon(b, weaponModel(name));
  const content::SoldierLook& player = content_.looks.soldier("player");
  // A hand round each grip and its forearm reaching back and down, out of the view.
  auto hand = [&](glm::vec3 at, glm::vec3 elbow) {
    b.setColour(rgb(player.hands));
    b.box(at + glm::vec3(0.0f, 0.0f, -0.01f), {0.07f, 0.08f, 0.09f});
    b.setColour(shade(rgb(player.uniform), -0.1f));
    b.prism(at + glm::vec3(0.0f, -0.01f, -0.05f), elbow, 0.04f, 0.05f, 6);
  };
  hand(grips.grip, grips.grip + glm::vec3(0.12f, -0.3f, -0.45f));
  // A one-handed weapon has no use for its foregrip, so the second hand closes round the first, 5
  // cm to the side and slightly lower.
  const glm::vec3 fore = grips.oneHanded ? grips.grip + glm::vec3(-0.05f, -0.01f, 0.02f) : grips.foregrip;
  hand(fore, fore + glm::vec3(-0.25f, -0.35f, -0.4f));
  mesh->computeBounds();
  return held_.emplace(name, std::move(mesh)).first->second;
}

std::shared_ptr<const eng::ui::Picture> Library::placeMap(int number, int size) {
  const auto key = std::make_pair(number, size);
  if (auto it = maps_.find(key); it != maps_.end()) return it->second;
  // Painted when first drawn, from copies of what it shows.
  auto picture = std::make_shared<eng::ui::Picture>();
  // The models:: prefix is needed: inside this member function a plain placeMap would find the
  // member, not the free function that paints.
  picture->paint = [mission = content_.missions.mission(number), place = content_.looks.place(number),
                    looks = content_.looks, size] { return models::placeMap(mission, place, looks, size); };
  return maps_.emplace(key, std::move(picture)).first->second;
}

// The key alone decides what comes back: on a hit `build` isn't run, so two different models must
// not share a key.
const eng::ModelRef& Library::made(const std::string& key, const std::function<void(MeshBuilder&)>& build) {
  if (auto it = made_.find(key); it != made_.end()) return it->second;
  auto mesh = std::make_shared<eng::ModelMesh>();
  MeshBuilder b(*mesh);
  build(b);
  mesh->computeBounds();
  return made_.emplace(key, std::move(mesh)).first->second;
}

std::shared_ptr<const eng::ui::Picture> Library::weaponIcon(const std::string& name, int width, int height) {
  // Packs both sizes into one int, which keeps them distinct for heights from 0 to 65535: 128 x 48
  // gives 128 * 65536 + 48 = 8388656.
  const auto key = std::make_pair(name, width * 65536 + height);
  if (auto it = icons_.find(key); it != icons_.end()) return it->second;
  PaintView view;
  view.width = width;
  view.height = height;
  view.forward = {-1.0f, -0.12f, 0.0f};  // from its right side, a little above
  view.light = {-0.4f, -0.8f, 0.3f};
  // The outline grows with the icon but never goes below 1: height 48 gives 0.8, raised to 1, and
  // height 120 gives 2.
  view.outline = std::max(1.0f, static_cast<float>(height) / 60.0f);
  // Painted when first drawn.
  auto picture = std::make_shared<eng::ui::Picture>();
  picture->paint = [mesh = weapon(name), view] { return paintModel(*mesh, view); };
  return icons_.emplace(key, std::move(picture)).first->second;
}

}  // namespace models
