#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/shooter/Figure.h"
#include "render/Renderer3D.h"

namespace render {

// The six planes of a view volume, for throwing away what cannot be seen
// before it is sent to the GPU (the far plane is the camera's far clip).
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one of the planes.
  bool intersectsSphere(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

struct BoundingSphere {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

// A sphere that holds the unit shape (see eng::Shape) under a world matrix.
BoundingSphere boundsOf(eng::ShapeKind kind, const glm::mat4& world);

// Where snow flake `index` of an emitter is at `time`, relative to the
// emitter: spread over its area, falling at its speed and wrapping from the
// bottom of the area to the top, so a flake's path is the same every run.
glm::vec3 flakePosition(const eng::ParticleEmitter& emitter, int index, double time);

// What the last frame held.
struct SceneViewStats {
  bool camera = false;
  int shapes = 0;
  int models = 0;   // MeshShapes drawn
  int figures = 0;
  // Of the models and figures drawn: their triangles, and how many were
  // drawn at each level of detail (see eng::Detail).
  int triangles = 0;
  std::array<int, eng::kDetailLevels> atLevel{};
  int culled = 0;
  int particles = 0;
  int lines = 0;
};

// Draws the active 3D scene from the scene graph: every active Shape (its
// world matrix, colour and pattern, with the pattern's offset scrolling),
// every model (MeshShape) and person (Figure, posed by its skeleton) with
// their shadows, falling particles and lines, through the enabled camera with the highest
// depth, under the scene's sky colour and distance fog. With no camera the
// frame is only cleared to the sky colour.
class SceneView {
 public:
  explicit SceneView(LogFn log = {});

  // The camera drawn: enabled and active, highest depth, the first found
  // among equals. Null when there is none.
  static eng::Camera* activeCamera(const eng::Engine& engine);
  static Camera viewFrom(const eng::Camera& camera);
  static Environment environmentOf(const eng::RenderSettings& settings);

  // `veil`: laid over the view (see Environment::veil).
  void draw(eng::Engine& engine, Renderer3D& renderer, Size viewport, Colour veil = Colour(0.0f));
  // For a frame whose view is hidden (the interface covers it): its stats
  // say that nothing was drawn.
  void drawNothing() { stats_ = {}; }
  const SceneViewStats& stats() const { return stats_; }

 private:
  // The texture a Shape's pattern name stands for; null (flat colour) for
  // names the window does not know, which are logged once each.
  const Texture* pattern(const std::string& name);

  // The GPU mesh of a model, uploaded the first time it is drawn; meshes of
  // models that are gone are let go as new ones come.
  const Mesh& gpuMesh(const eng::ModelRef& model);
  // Where the view is seen from, for the level of detail of what it draws.
  struct Eye {
    glm::vec3 position{0.0f};
    float pixelsAtOneMetre = 1.0f;  // how many pixels a metre covers seen from a metre away
  };
  void drawModels(eng::Engine& engine, Renderer3D& renderer, const Frustum& frustum, const Eye& eye);
  // The level `mesh` is drawn at, `distance` metres from the eye to its
  // nearest point; counted in the stats with its triangles.
  const Mesh& atDetail(const Mesh& mesh, float distance, const Eye& eye);

  struct Uploaded {
    std::weak_ptr<const eng::ModelMesh> model;
    Mesh mesh;
  };
  std::map<const eng::ModelMesh*, Uploaded> meshes_;
  // Kept from frame to frame, so that drawing allocates nothing.
  std::vector<eng::Shape*> shapes_;
  std::vector<eng::MeshShape*> models_;
  std::vector<eng::Figure*> figures_;
  std::vector<eng::ParticleEmitter*> emitters_;
  std::vector<eng::LineRenderer*> lines_;
  eng::BoneMatrices bones_{};

  LogFn log_;
  std::map<std::string, Texture, std::less<>> patterns_;
  std::set<std::string, std::less<>> unknownPatterns_;
  std::vector<glm::vec4> flakes_;
  SceneViewStats stats_;
};

}  // namespace render
