// Every model the scenes show, made from the content the first time one is
// asked for and shared from then on: the people by look, the weapons by
// name with their icons, and the props and grounds the arena builders make.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/GameContent.h"
#include "models/SoldierModel.h"
#include "models/WeaponModel.h"
#include "platform/ui/Widgets.h"

namespace models {

class Library {
 public:
  explicit Library(const content::GameContent& content) : content_(content) {}

  const content::GameContent& content() const { return content_; }

  // A person of the look of that name (looks.json), holding its weapon.
  const SoldierModel& soldier(const std::string& look);
  // The weapon of that name in the weapon table, alone.
  const eng::ModelRef& weapon(const std::string& name);
  // The same in the player's gloved hands, sleeves running back out of the
  // view: the first-person view of it (the weapon's frame, see WeaponModel.h).
  const eng::ModelRef& heldWeapon(const std::string& name);
  // Its picture seen from the side, muzzle to the right, in the interface's
  // drawn style.
  std::shared_ptr<const eng::ui::Picture> weaponIcon(const std::string& name, int width, int height);
  // Mission `number`'s place as the map shows it, `size` pixels square.
  std::shared_ptr<const eng::ui::Picture> placeMap(int number, int size);
  // A model made by `build` the first time `key` is asked for.
  const eng::ModelRef& made(const std::string& key, const std::function<void(MeshBuilder&)>& build);

 private:
  const content::WeaponModel& weaponModel(const std::string& name) const;

  const content::GameContent& content_;
  std::map<std::string, SoldierModel> soldiers_;
  std::map<std::string, eng::ModelRef> weapons_;
  std::map<std::string, eng::ModelRef> held_;
  std::map<std::string, eng::ModelRef> made_;
  std::map<std::pair<int, int>, std::shared_ptr<const eng::ui::Picture>> maps_;
  std::map<std::pair<std::string, int>, std::shared_ptr<const eng::ui::Picture>> icons_;
};

}  // namespace models
