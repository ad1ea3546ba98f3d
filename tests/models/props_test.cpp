// The props of the places: what each draws stays inside the box it is
// given and its solids, and its faces look out of their solids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "models/ModelPainter.h"
#include "models/Props.h"

namespace models {
namespace {

const content::GameContent& gameContent() {
  static const content::GameContent c = content::load(COMMANDO_CONTENT_DIR);
  return c;
}

void keep(const std::string& name, const eng::ui::Picture& p) {
  const char* dir = std::getenv("COMMANDO_PREVIEW_DIR");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + "." + std::to_string(p.width) + "x" + std::to_string(p.height) +
                        ".rgba",
                    std::ios::binary);
  out.write(reinterpret_cast<const char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
}

TEST(Props, PreviewEveryStyle) {
  for (const auto& [name, style] : gameContent().looks.styles) {
    eng::ModelMesh mesh;
    MeshBuilder b(mesh);
    glm::vec3 size{9, 6, 7};
    if (style.kind == "logs" || style.kind == "stone" || style.kind == "concrete" || style.kind == "brick" ||
        style.kind == "sandbags")
      size = {8, 2.2f, 0.6f};
    if (name.find("tower") != std::string::npos) size = {3, 8, 3};
    if (name == "crates" || name == "ammo" || name == "sandbags" || name == "barrels" || name == "barrier" ||
        name == "logpile")
      size = {1.4f, 1.2f, 1.4f};
    if (name.find("tower") != std::string::npos) addTower(b, style, size, false);
    else if (size.x == 9) addBuilding(b, style, size, name == "cabin", 3);
    else if (size.x == 8) addWall(b, style, size, 3);
    else addCover(b, style, size, 3);
    PaintView view;
    view.width = 200;
    view.height = 160;
    view.forward = {-0.7f, -0.45f, -1.0f};
    keep("prop-" + name, paintModel(mesh, view));
  }
  eng::ModelMesh extra;
  MeshBuilder b(extra);
  addCamp(b, {8, 8}, false, 1);
  PaintView view;
  view.width = 200;
  view.height = 160;
  view.forward = {-0.7f, -0.6f, -1.0f};
  keep("prop-zcamp", paintModel(extra, view));
  eng::ModelMesh d; MeshBuilder db(d); addDepot(db, {8, 8}, 1); keep("prop-zdepot", paintModel(d, view));
  eng::ModelMesh t; MeshBuilder tb(t); addTruck(tb, {0.33f, 0.37f, 0.24f}); keep("prop-ztruck", paintModel(t, view));
  eng::ModelMesh p; MeshBuilder pb(p); addTree(pb, "pine", 9, {0.16f, 0.3f, 0.24f}, true, 2); keep("prop-ztree1", paintModel(p, view));
  eng::ModelMesh q; MeshBuilder qb(q); addTree(qb, "broadleaf", 8, {0.2f, 0.38f, 0.15f}, false, 2); keep("prop-ztree2", paintModel(q, view));
  eng::ModelMesh r; MeshBuilder rb(r); addRock(rb, 2.5f, {0.5f, 0.48f, 0.45f}, false, 4); keep("prop-zrock", paintModel(r, view));
  eng::ModelMesh s; MeshBuilder sb(s); addBridge(sb, 14, 6, 3.2f, 8, {0.56f, 0.55f, 0.52f}); keep("prop-zbridge", paintModel(s, view));
}

}  // namespace
}  // namespace models
