// The props of the places and their ground: what each prop draws stays
// inside the box it is given and is held by its solids (what its colliders
// are made from), side for side.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "ModelsTestSupport.h"
#include "models/ModelPainter.h"
#include "models/Props.h"
#include "models/Vehicles.h"

namespace models {
namespace {

using testing::gameContent;
using testing::keep;

struct Box {
  glm::vec3 low{1e9f}, high{-1e9f};
  void add(glm::vec3 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
};

Box boundsOf(const eng::ModelMesh& mesh) {
  Box b;
  for (const eng::ModelVertex& v : mesh.vertices) b.add(v.position);
  return b;
}

// The box round a prop's solids (each turned by its Euler angles).
Box boundsOf(const Solids& solids) {
  Box b;
  for (const Solid& s : solids) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), s.centre);
    m = glm::rotate(m, glm::radians(s.euler.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(s.euler.x), glm::vec3(1, 0, 0));
    for (int c = 0; c < 8; ++c)
      b.add(glm::vec3(m * glm::vec4((c & 1 ? 0.5f : -0.5f) * s.size.x, (c & 2 ? 0.5f : -0.5f) * s.size.y,
                                    (c & 4 ? 0.5f : -0.5f) * s.size.z, 1.0f)));
  }
  return b;
}

enum class Kind { Building, Wall, Tower, Cover };

Kind kindOf(const std::string& style) {
  for (const char* k : {"cabin", "house", "barracks", "hangar", "bunker"})
    if (style == k) return Kind::Building;
  if (style == "wood" || style == "concrete") return Kind::Tower;
  for (const char* k : {"crates", "barrels", "barrier"})
    if (style == k) return Kind::Cover;
  return Kind::Wall;
}

TEST(Props, EachIsDrawnInsideItsBoxAndHeldByItsSolids) {
  for (const auto& [name, style] : gameContent().looks.styles) {
    SCOPED_TRACE(name);
    Kind kind = kindOf(style.kind);
    // Styles used for cover but named like walls (sandbags, log piles) are both.
    for (Kind k : {kind, Kind::Cover}) {
      if (k == Kind::Cover && kind != Kind::Cover && style.kind != "sandbags" && style.kind != "logs") continue;
      eng::ModelMesh mesh;
      MeshBuilder b(mesh);
      glm::vec3 size{9, 6, 7};
      Solids solids;
      switch (k) {
        case Kind::Building: solids = addBuilding(b, style, size, name == "cabin", 3); break;
        case Kind::Wall: size = {8, 2.2f, 0.6f}; solids = addWall(b, style, size, 3); break;
        case Kind::Tower: size = {3, 8, 3}; solids = addTower(b, style, size, false); break;
        case Kind::Cover: size = {1.4f, 1.2f, 1.4f}; solids = addCover(b, style, size, 3); break;
      }
      testing::expectOutwardFaces(mesh);
      const Box drawn = boundsOf(mesh), held = boundsOf(solids);
      const glm::vec3 half(size.x / 2, size.y, size.z / 2);
      // Inside the box given (a cap or a parapet may stand a hand's width above it).
      EXPECT_GE(drawn.low.x, -half.x - 0.02f);
      EXPECT_LE(drawn.high.x, half.x + 0.02f);
      EXPECT_GE(drawn.low.z, -half.z - 0.02f);
      EXPECT_LE(drawn.high.z, half.z + 0.02f);
      EXPECT_GE(drawn.low.y, -0.01f);
      EXPECT_LE(drawn.high.y, size.y + 0.55f);
      // The solids hold what is drawn, side for side, within the width of an eave.
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(held.low[axis], drawn.low[axis], 0.45f) << "axis " << axis;
        EXPECT_NEAR(held.high[axis], drawn.high[axis], 0.6f) << "axis " << axis;
      }
      PaintView view;
      view.width = 200;
      view.height = 160;
      view.forward = {-0.7f, -0.45f, -1.0f};
      keep("prop-" + name, paintModel(mesh, view));
    }
  }
}

TEST(Props, SetPiecesAndVehiclesAreHeldByTheirSolids) {
  struct Piece {
    const char* name;
    std::function<Solids(MeshBuilder&)> add;
    float buried = 0.0f;  // how deep a solid may reach into the ground that holds it
  };
  const Piece pieces[] = {
      {"camp", [](MeshBuilder& b) { return addCamp(b, {8, 8}, false, 1); }},
      {"depot", [](MeshBuilder& b) { return addDepot(b, {8, 8}, 1); }},
      {"truck", [](MeshBuilder& b) { return addTruck(b, {0.33f, 0.37f, 0.24f}); }},
      // A ramp's body is sunk into the ground below its foot.
      {"bridge", [](MeshBuilder& b) { return addBridge(b, BridgeShape{}, {0.56f, 0.55f, 0.52f}); },
       BridgeShape{}.height},
      {"pine", [](MeshBuilder& b) { return addTree(b, "pine", 9, {0.16f, 0.3f, 0.24f}, true, 2); }},
      {"rock", [](MeshBuilder& b) { return addRock(b, 2.5f, {0.5f, 0.48f, 0.45f}, false, 4); }},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    eng::ModelMesh mesh;
    MeshBuilder b(mesh);
    const Solids solids = p.add(b);
    testing::expectOutwardFaces(mesh);
    ASSERT_FALSE(solids.empty());
    // The solids stand on the ground and within what is drawn (a shot stops
    // nowhere that nothing is seen); a tree is only solid in its trunk.
    const Box drawn = boundsOf(mesh), held = boundsOf(solids);
    EXPECT_GE(held.low.y, -p.buried - 0.01f);
    for (int axis = 0; axis < 3; axis += 2) {
      EXPECT_GE(held.low[axis], drawn.low[axis] - 0.05f) << axis;
      EXPECT_LE(held.high[axis], drawn.high[axis] + 0.05f) << axis;
    }
    PaintView view;
    view.width = 200;
    view.height = 160;
    view.forward = {-0.7f, -0.6f, -1.0f};
    keep(std::string("piece-") + p.name, paintModel(mesh, view));
  }
}

}  // namespace
}  // namespace models
