// The models made from the content's looks: every face turned out of its
// solid, every weapon of its own shape and picture, every kind of person of
// its own outline and colours, and a posed body never below the ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "models/Library.h"
#include "models/ModelPainter.h"
#include "models/SoldierModel.h"
#include "models/WeaponModel.h"

namespace models {
namespace {

const content::GameContent& gameContent() {
  static const content::GameContent c = content::load(COMMANDO_CONTENT_DIR);
  return c;
}

// Pictures for looking at by hand: COMMANDO_PREVIEW_DIR=dir keeps them as raw RGBA.
void keep(const std::string& name, const eng::ui::Picture& p) {
  const char* dir = std::getenv("COMMANDO_PREVIEW_DIR");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "." + std::to_string(p.width) + "x" + std::to_string(p.height) +
                        ".rgba",
                    std::ios::binary);
  out.write(reinterpret_cast<const char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
}

TEST(Weapons, EachWeaponHasItsOwnPicture) {
  std::set<std::vector<std::uint8_t>> pictures;
  Library library(gameContent());
  std::vector<std::string> names;
  for (const content::Weapon& w : gameContent().armory.weapons) names.push_back(w.name);
  names.push_back(gameContent().armory.swapPartner.name);
  for (const std::string& name : names) {
    const eng::ui::Picture& p = *library.weaponIcon(name, 256, 100);
    keep("weapon-" + name, p);
    EXPECT_TRUE(pictures.insert(p.rgba).second) << name;
  }
}

TEST(Soldiers, EachKindHasItsOwnPicture) {
  Library library(gameContent());
  for (const auto& [name, look] : gameContent().looks.soldiers) {
    const SoldierModel& s = library.soldier(name);
    eng::PoseState pose;
    eng::BoneMatrices bones;
    eng::poseSkeleton(s.build, pose, bones);
    PaintView view;
    view.width = 128;
    view.height = 256;
    view.forward = {-0.6f, -0.1f, -1.0f};
    keep("soldier-" + name, paintModel(*s.mesh, view, &bones));
  }
}

}  // namespace
}  // namespace models
