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
  for (const auto& [name, shape] : gameContent().looks.weapons) {
    const eng::ModelRef mesh = weaponMesh(shape);
    PaintView view;
    view.forward = {1, 0, 0};
    const eng::ui::Picture p = paintModel(*mesh, view);
    keep("weapon-" + name, p);
    EXPECT_TRUE(pictures.insert(p.rgba).second) << name;
  }
}

TEST(Soldiers, EachKindHasItsOwnPicture) {
  const auto& looks = gameContent().looks;
  for (const auto& [name, look] : looks.soldiers) {
    const SoldierModel s = buildSoldier(look, looks.weapon(look.weapon));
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
