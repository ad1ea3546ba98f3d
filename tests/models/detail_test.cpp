// What is far is drawn with fewer triangles: a mesh's levels hold the
// triangles marked for them; the props, people and weapons have coarser
// levels that stay inside what the near level draws (so nothing grows or
// jumps as it moves away), the people's on the same bones (so they still
// move); and no prop draws an underside lying on the ground.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "ModelsTestSupport.h"
#include "models/Library.h"
#include "models/Props.h"

namespace models {
namespace {

using eng::Detail;
using testing::gameContent;

int triangles(const eng::ModelMesh& mesh, int level) { return static_cast<int>(mesh.levelIndices(level).size() / 3); }

struct Bounds {
  glm::vec3 low{1e9f}, high{-1e9f};
};

Bounds boundsAt(const eng::ModelMesh& mesh, int level) {
  Bounds b;
  for (std::uint32_t i : mesh.levelIndices(level)) {
    b.low = glm::min(b.low, mesh.vertices[i].position);
    b.high = glm::max(b.high, mesh.vertices[i].position);
  }
  return b;
}

// The coarser levels have fewer triangles and stay inside the near level's box.
void expectCoarserInside(const eng::ModelMesh& mesh, float slack = 0.02f) {
  const Bounds nearBox = boundsAt(mesh, 0);
  for (int level = 1; level < eng::kDetailLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_LE(triangles(mesh, level), triangles(mesh, level - 1));
    const Bounds b = boundsAt(mesh, level);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(b.low[axis], nearBox.low[axis] - slack) << "axis " << axis;
      EXPECT_LE(b.high[axis], nearBox.high[axis] + slack) << "axis " << axis;
    }
  }
}

TEST(Detail, ALevelHoldsTheTrianglesMarkedForItAndUnmarkedOnesAreEverywhere) {
  eng::ModelMesh plain;
  MeshBuilder(plain).box({0, 0, 0}, glm::vec3(1.0f));
  EXPECT_FALSE(plain.hasLevels());
  EXPECT_TRUE(plain.detail.empty());
  EXPECT_EQ(plain.levelIndices(2), plain.indices);

  eng::ModelMesh mesh;
  MeshBuilder b(mesh);
  b.box({0, 0, 0}, glm::vec3(1.0f));                                     // 12, every level
  atDetail(b, Detail::Near, [&] { b.box({2, 0, 0}, glm::vec3(1.0f)); });  // 12
  atDetail(b, Detail::MiddleAndFar, [&] { b.disc({4, 0, 0}, 1, 1, 5); });  // 3
  EXPECT_EQ(b.detail(), Detail::All);
  // Triangles added past the builder (not marked) are drawn at every level.
  mesh.indices.insert(mesh.indices.end(), {0, 1, 2});
  EXPECT_TRUE(mesh.hasLevels());
  EXPECT_EQ(triangles(mesh, 0), 25);
  EXPECT_EQ(triangles(mesh, 1), 16);
  EXPECT_EQ(triangles(mesh, 2), 16);

  // How big a metre looks picks the level: near above 24 pixels, far below 10.
  const std::pair<float, int> levels[] = {{300.0f, 0}, {24.0f, 0}, {23.9f, 1}, {10.0f, 1}, {9.9f, 2}, {0.0f, 2}};
  for (const auto& [pixels, level] : levels) EXPECT_EQ(eng::detailLevel(pixels), level) << pixels;
}

TEST(Detail, PropsHaveCoarserLevelsInsideTheirOwnAndNoUndersideOnTheGround) {
  struct Prop {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    bool coarser;  // has far stand-ins
  };
  const content::Looks& looks = gameContent().looks;
  std::vector<Prop> props{
      {"house", [&](MeshBuilder& b) { addBuilding(b, looks.style("house"), {9, 6, 8}, false, 1); }, true},
      {"cabin", [&](MeshBuilder& b) { addBuilding(b, looks.style("cabin"), {9, 5, 8}, true, 1); }, true},
      {"stone wall", [&](MeshBuilder& b) { addWall(b, looks.style("stonewall"), {10, 2.2f, 0.6f}, 1); }, true},
      {"bound", [&](MeshBuilder& b) { addWall(b, looks.style("stonewall"), {24, 3, 1}, 1, true); }, true},
      {"log tower", [&](MeshBuilder& b) { addTower(b, looks.style("woodtower"), {3, 8, 3}, false); }, true},
      {"sandbags", [&](MeshBuilder& b) { addCover(b, looks.style("sandbags"), {1.4f, 1.2f, 1.4f}, 1); }, true},
      {"crates", [&](MeshBuilder& b) { addCover(b, looks.style("crates"), {1.4f, 1.2f, 1.4f}, 1); }, false},
      {"pine", [](MeshBuilder& b) { addTree(b, "pine", 9, {0.2f, 0.4f, 0.2f}, false, 2); }, true},
      {"broadleaf", [](MeshBuilder& b) { addTree(b, "broadleaf", 9, {0.2f, 0.4f, 0.2f}, false, 2); }, true},
      {"rock", [](MeshBuilder& b) { addRock(b, 2, {0.5f, 0.5f, 0.5f}, false, 3); }, false},
      {"truck", [](MeshBuilder& b) { addTruck(b, {0.3f, 0.4f, 0.2f}); }, false},
      {"bridge", [](MeshBuilder& b) { addBridge(b, BridgeShape{}, {0.55f, 0.55f, 0.52f}); }, true},
  };
  for (const auto& entry : looks.styles) {
    const content::BlockStyle* style = &entry.second;
    if (style->kind == "logs" || style->kind == "sandbags")
      props.push_back({"wall " + entry.first, [style](MeshBuilder& b) { addWall(b, *style, {8, 2.2f, 0.6f}, 4); }, true});
  }
  for (const Prop& p : props) {
    SCOPED_TRACE(p.name);
    eng::ModelMesh mesh;
    MeshBuilder b(mesh);
    b.setPlacement(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0.5f, -2)));  // standing on ground 0.5 up
    p.add(b);
    EXPECT_FALSE(b.ground().has_value());  // left as it was
    testing::expectOutwardFaces(mesh);
    expectCoarserInside(mesh);
    if (p.coarser) {
      EXPECT_LT(triangles(mesh, 2), triangles(mesh, 0) * 0.8f);
    }
    int undersides = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const eng::ModelVertex& a = mesh.vertices[mesh.indices[t]];
      bool onGround = a.normal.y < -0.99f;
      for (std::size_t k = 0; k < 3; ++k) onGround = onGround && mesh.vertices[mesh.indices[t + k]].position.y < 0.501f;
      if (onGround) ++undersides;
    }
    EXPECT_EQ(undersides, 0);
  }
}

TEST(Detail, FarPeopleAreSimplerOnTheSameBones) {
  Library library(gameContent());
  for (const char* look : {"rifleman", "heavy", "sniper", "officer", "pilot", "expert"}) {
    SCOPED_TRACE(look);
    const eng::ModelMesh& mesh = *library.soldier(look).mesh;
    expectCoarserInside(mesh);
    EXPECT_LT(triangles(mesh, 2), triangles(mesh, 0) * 0.6f);
    auto bones = [&](int level) {
      std::set<int> used;
      for (std::uint32_t i : mesh.levelIndices(level)) used.insert(static_cast<int>(mesh.vertices[i].bone));
      return used;
    };
    EXPECT_EQ(bones(2), bones(0));
  }
}

}  // namespace
}  // namespace models
