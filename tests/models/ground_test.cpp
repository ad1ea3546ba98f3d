// The ground of the places: the field is flat at the ground's height, with
// its river beds, roads and shadows cut into it, and no slit between its
// triangles through which the sky would show; the land rises from the bounds
// outwards and never into the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "ModelsTestSupport.h"
#include "models/Ground.h"

namespace models {
namespace {

using testing::gameContent;

GroundPlan planOf(int mission) {
  const content::Mission& m = gameContent().missions.mission(mission);
  GroundPlan plan;
  plan.arena = {m.arenaSize[0], m.arenaSize[1]};
  plan.reach = 260;
  plan.terrain = &gameContent().looks.terrain(m.terrain);
  plan.place = &gameContent().looks.place(mission);
  // Shadows that overlap each other, a road and the field's edge, turned
  // and round.
  plan.standing = {{{0, 0}, {6, 6}, 30, 5, false},   {{2, 3}, {4, 9}, 75, 3, false},
                   {{-9, -40}, {3, 3}, 0, 2, true},  {{plan.arena.x / 2 - 1, 5}, {5, 2}, 10, 4, false},
                   {{20, -41}, {12, 3}, 5, 1, false}};
  return plan;
}

TEST(Ground, TheFieldIsFlatAndTheLandRisesBeyondItsBounds) {
  for (int mission : {1, 5, 8}) {
    SCOPED_TRACE(mission);
    const GroundPlan plan = planOf(mission);
    const glm::vec2 half = plan.arena / 2.0f;
    for (const eng::ModelRef& piece : fieldPieces(plan, 3).pieces) {
      for (const eng::ModelVertex& v : piece->vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_LE(std::abs(v.position.x), half.x);
        EXPECT_LE(std::abs(v.position.z), half.y);
      }
    }
    for (const eng::ModelRef& piece : landPieces(plan, 8)) {
      testing::expectOutwardFaces(*piece);
      for (const eng::ModelVertex& v : piece->vertices) {
        EXPECT_GE(v.position.y, -0.001f);
        // Nothing of the land inside the field, but trees and rocks at its edge.
        const bool inside = std::abs(v.position.x) < half.x - 0.5f && std::abs(v.position.z) < half.y - 0.5f;
        EXPECT_FALSE(inside) << v.position.x << ", " << v.position.z;
      }
    }
    EXPECT_EQ(landHeight(plan, {half.x, 0.0f}), 0.0f);
    EXPECT_GT(landHeight(plan, {half.x + 60.0f, 10.0f}), plan.terrain->hillHeight * 0.1f);
  }
}

// Every edge of a triangle of the field and its water is an edge of a
// triangle beside it, the other way round, unless it lies on the field's
// border: no corner of one triangle lies along another's edge, so no pixel
// falls between them. The field's cells are cut by river beds, roads,
// overlapping shadows and the water.
TEST(Ground, TheFieldCutByWhatLiesOnItHasNoSlits) {
  for (int mission : {8, 16}) {
    SCOPED_TRACE(mission);
    const GroundPlan plan = planOf(mission);
    const glm::vec2 half = plan.arena / 2.0f;
    using Corner = std::pair<float, float>;
    std::map<std::pair<Corner, Corner>, int> edges;
    float area = 0.0f;
    const Field field = fieldPieces(plan, 4);
    std::vector<eng::ModelRef> all = field.pieces;
    ASSERT_TRUE(field.water);  // both missions have a river
    all.push_back(field.water);
    for (const eng::ModelRef& piece : all) {
      for (std::size_t i = 0; i + 2 < piece->indices.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = piece->vertices[piece->indices[i + static_cast<std::size_t>(k)]].position;
        const float twice = glm::cross(p[1] - p[0], p[2] - p[0]).y;
        EXPECT_GE(twice, 0.0f) << "faces down";
        if (twice == 0.0f) continue;  // draws nothing
        area += std::abs(twice) / 2;
        for (int k = 0; k < 3; ++k) {
          const glm::vec3 a = p[k], b = p[(k + 1) % 3];
          ++edges[{{a.x, a.z}, {b.x, b.z}}];
        }
      }
    }
    EXPECT_NEAR(area, plan.arena.x * plan.arena.y, plan.arena.x * plan.arena.y * 1e-4f) << "covered once";
    // An edge without its neighbour the other way round must at least have
    // one that ends within a millimetre of its ends: corners worked out twice
    // may differ in their last bits, which no pixel falls between, but a
    // corner of one triangle along another's edge is a slit.
    std::vector<std::pair<glm::vec2, glm::vec2>> open;
    for (const auto& [edge, count] : edges) {
      const auto& [a, b] = edge;
      const bool border = (a.first == b.first && std::abs(a.first) == half.x) ||
                          (a.second == b.second && std::abs(a.second) == half.y);
      // Specks a centimetre or two across, where cuts nearly meet, lie over
      // their neighbours rather than between them.
      const float length = std::hypot(a.first - b.first, a.second - b.second);
      if (!border && length > 0.02f && (count != 1 || edges.count({b, a}) != 1))
        open.emplace_back(glm::vec2(a.first, a.second), glm::vec2(b.first, b.second));
    }
    for (const auto& edge : open) {
      const glm::vec2 a = edge.first, b = edge.second;
      const bool matched = std::any_of(open.begin(), open.end(), [&](const auto& other) {
        return glm::distance(other.first, b) < 1e-3f && glm::distance(other.second, a) < 1e-3f;
      });
      EXPECT_TRUE(matched) << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
  }
}

}  // namespace
}  // namespace models
