// Shared by the models' tests: the game's content, pictures kept for looking
// at (COMMANDO_PREVIEW_DIR=dir keeps them there as raw RGBA), and the rule
// every face keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "platform/core/Visuals.h"
#include "platform/ui/Widgets.h"

namespace models::testing {

inline const content::GameContent& gameContent() {
  static const content::GameContent c = content::load(COMMANDO_CONTENT_DIR);
  return c;
}

inline void keep(const std::string& name, const eng::ui::Picture& p) {
  const char* dir = std::getenv("COMMANDO_PREVIEW_DIR");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "." + std::to_string(p.width) + "x" + std::to_string(p.height) +
                        ".rgba",
                    std::ios::binary);
  out.write(reinterpret_cast<const char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
}

// Every triangle faces where its corners' normal points (cross(b - a, c - a)
// along it): the renderer culls by that, so a face wound the wrong way would
// vanish from the front and show from behind.
inline void expectOutwardFaces(const eng::ModelMesh& mesh) {
  ASSERT_FALSE(mesh.indices.empty());
  int wrong = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const eng::ModelVertex& a = mesh.vertices[mesh.indices[t]];
    const eng::ModelVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const eng::ModelVertex& c = mesh.vertices[mesh.indices[t + 2]];
    if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) < 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace models::testing
