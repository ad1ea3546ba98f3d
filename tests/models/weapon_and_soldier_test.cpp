// The people and weapons made from the content's looks: every face turned
// out of its solid, every weapon of its own picture, every kind of person of
// its own outline and colours (the enemies' apart from the friendlies'), and
// a posed body never below the ground, whatever it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "ModelsTestSupport.h"
#include "models/Library.h"
#include "models/ModelPainter.h"
#include "platform/core/Engine.h"
#include "platform/shooter/Figure.h"

namespace models {
namespace {

using testing::gameContent;
using testing::keep;

std::vector<std::string> weaponNames() {
  std::vector<std::string> names;
  for (const content::Weapon& w : gameContent().armory.weapons) names.push_back(w.name);
  names.push_back(gameContent().armory.swapPartner.name);
  return names;
}

TEST(Weapons, EachWeaponHasAModelAndAPictureOfItsOwn) {
  Library library(gameContent());
  // The pictures' bytes as strings: g++ 12 at -O2 warns falsely on a set of byte vectors.
  std::set<std::string> pictures;
  std::set<std::size_t> sizes;
  for (const std::string& name : weaponNames()) {
    SCOPED_TRACE(name);
    const eng::ModelMesh& mesh = *library.weapon(name);
    testing::expectOutwardFaces(mesh);
    // The barrel forwards from the grip, the butt behind it.
    EXPECT_GT(mesh.high.z, 0.1f);
    // Painted only when first looked at, once.
    const auto icon = library.weaponIcon(name, 220, 90);
    EXPECT_TRUE(icon->rgba.empty());
    const eng::ui::Picture& p = icon->painted();
    EXPECT_EQ(&icon->painted(), &p);
    EXPECT_EQ(p.width, 220);
    EXPECT_EQ(p.height, 90);
    keep("weapon-" + name, p);
    EXPECT_TRUE(pictures.insert(std::string(p.rgba.begin(), p.rgba.end())).second);
    sizes.insert(mesh.vertices.size());
  }
  EXPECT_GE(sizes.size(), weaponNames().size() - 1) << "weapons made alike";
}

TEST(Soldiers, EachKindHasItsOwnOutlineAndTheEnemiesTheirOwnColours) {
  Library library(gameContent());
  const std::vector<std::string> enemies{"rifleman", "heavy", "sniper", "officer"};
  const std::vector<std::string> friends{"player", "comrade", "agent", "expert", "pilot", "commander"};
  std::map<std::string, std::vector<bool>> outlines;
  std::map<std::string, eng::ui::Picture> pictures;
  std::map<std::string, int> marked;  // pixels of the enemy's red (arm band, cap band)
  for (const auto& group : {enemies, friends}) {
    for (const std::string& name : group) {
      SCOPED_TRACE(name);
      const SoldierModel& s = library.soldier(name);
      testing::expectOutwardFaces(s.mesh ? *s.mesh : eng::ModelMesh{});
      eng::BoneMatrices bones;
      eng::poseSkeleton(s.build, eng::PoseState{}, bones);
      PaintView view;
      view.width = 120;
      view.height = 200;
      view.forward = {0.0f, 0.0f, -1.0f};  // from in front, all at one scale
      view.outline = 0;
      view.margin = 0.0f;
      view.fitBox = true;
      view.boxLow = {-0.7f, 0.0f, 0.0f};
      view.boxHigh = {0.7f, 2.0f, 0.0f};
      const eng::ui::Picture p = paintModel(*s.mesh, view, &bones);
      keep("soldier-" + name, p);
      std::vector<bool> covered;
      for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        covered.push_back(p.rgba[i + 3] > 128);
        if (p.rgba[i + 3] > 128) marked[name] += p.rgba[i] > 90 && p.rgba[i] > 3 * p.rgba[i + 1];
      }
      outlines[name] = covered;
      pictures[name] = p;
    }
  }
  // Shares of what either body covers.
  auto covering = [&](const std::string& a, const std::string& b) {
    int n = 0;
    for (std::size_t i = 0; i < outlines[a].size(); ++i) n += outlines[a][i] || outlines[b][i];
    return static_cast<double>(std::max(n, 1));
  };
  auto differ = [&](const std::string& a, const std::string& b) {
    int n = 0;
    for (std::size_t i = 0; i < outlines[a].size(); ++i) n += outlines[a][i] != outlines[b][i];
    return n / covering(a, b);
  };
  // Where both are drawn, the share of the picture in clearly other colours.
  auto recoloured = [&](const std::string& a, const std::string& b) {
    int n = 0;
    for (std::size_t i = 0; i < pictures[a].rgba.size(); i += 4) {
      if (!outlines[a][i / 4] || !outlines[b][i / 4]) continue;
      const glm::vec3 ca(pictures[a].rgba[i], pictures[a].rgba[i + 1], pictures[a].rgba[i + 2]);
      const glm::vec3 cb(pictures[b].rgba[i], pictures[b].rgba[i + 1], pictures[b].rgba[i + 2]);
      n += glm::length(ca - cb) > 25.0f;
    }
    return n / covering(a, b);
  };
  // The enemy kinds by their outlines (helmet and rifle, bulk and machine
  // gun, brimmed hat and long scoped rifle, peaked cap and coat); an enemy
  // and a friendly by their outline or their colours.
  for (const std::string& a : enemies)
    for (const std::string& b : enemies) {
      if (a < b) {
        EXPECT_GT(differ(a, b), 0.05) << a << " and " << b;
      }
    }
  for (const std::string& e : enemies)
    for (const std::string& f : friends)
      EXPECT_TRUE(differ(e, f) > 0.05 || recoloured(e, f) > 0.15)
          << e << " and " << f << ": outlines " << differ(e, f) << ", colours " << recoloured(e, f);
  // The enemy's red on every enemy, on no friendly.
  for (const std::string& e : enemies) EXPECT_GT(marked[e], 6) << e;
  for (const std::string& f : friends) EXPECT_EQ(marked[f], 0) << f;
}

// Whatever a body does, what is drawn of it stays above the ground: the
// bones' points come from the model, so the grounding rests its soles, its
// knees or its back on the ground, never a hand or a boot in it.
TEST(Soldiers, APosedBodyNeverReachesBelowTheGround) {
  Library library(gameContent());
  eng::Engine engine;
  eng::GameObject* body = nullptr;
  eng::Figure* figure = nullptr;
  {
    eng::Engine::Batch batch(engine);
    body = &engine.create("Soldier");
    figure = &body->add<eng::Figure>();
  }
  for (const auto& [name, look] : gameContent().looks.soldiers) {
    const SoldierModel& s = library.soldier(name);
    figure->mesh = s.mesh;
    figure->build = s.build;
    for (int pose = 0; pose < 7; ++pose) {
      eng::PoseState p;
      p.gait = 0.13f * static_cast<float>(pose);
      p.speed = pose == 1 ? 1.4f : pose == 2 ? 3.6f : 0.0f;
      p.crouch = pose == 3 ? 1.0f : 0.0f;
      p.sit = pose == 4 ? 1.0f : 0.0f;
      p.prone = pose == 5 ? 1.0f : 0.0f;
      p.aim = pose % 2 ? 1.0f : 0.0f;
      p.fall = p.limp = pose == 6 ? 1.0f : 0.0f;
      eng::BoneMatrices bones;
      eng::poseSkeleton(s.build, p, bones, &figure->hulls());
      float lowest = 1e9f;
      for (const eng::ModelVertex& v : s.mesh->vertices) {
        const auto bone = static_cast<std::size_t>(v.bone + 0.5f);
        lowest = std::min(lowest, (bones[bone] * glm::vec4(v.position, 1.0f)).y);
      }
      EXPECT_NEAR(lowest, 0.0f, 1e-3f) << name << ", pose " << pose;
    }
  }
}

}  // namespace
}  // namespace models
