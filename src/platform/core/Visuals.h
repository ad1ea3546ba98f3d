// What the window draws of the 3D scene: cameras, shapes with colours,
// line renderers, particle emitters and the scene's sky and fog. These hold
// state only; the renderer reads them, game logic sets them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A viewpoint. The enabled camera with the highest depth is the one drawn.
class Camera : public Behaviour<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000.0f;
  int depth = 0;
  float aspect = 16.0f / 9.0f;
  // The ray from the camera through a point of its view, (0,0) bottom left to (1,1) top right.
  Ray viewportRay(glm::vec2 viewport) const;
};

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

// A visible body: a unit shape scaled by its object's transform, in one colour.
// Texture offsets by name scroll a surface's pattern (the water).
class Shape : public Behaviour<Shape> {
 public:
  ShapeKind kind = ShapeKind::Box;
  glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
  std::string texture;  // empty: flat colour; otherwise a pattern the window knows ("water", "grass")
  bool unlit = false;   // its colour as it is, untouched by the light (flashes, glows)
  std::map<std::string, glm::vec2> textureOffsets;
  void setTextureOffset(const std::string& name, glm::vec2 offset) { textureOffsets[name] = offset; }
};

// One corner of a model's triangle: flat-shaded models give every face its
// own corners, so a face has one normal and one colour. `bone` names the
// bone of a Figure's skeleton whose frame `position` and `normal` are given
// in (0 for a model that is not skinned); `uv` places a ground pattern.
struct ModelVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
  float bone = 0.0f;
};

// What is far is drawn with fewer triangles: a model has three levels of
// detail, 0 (all of it, near) to 2 (far), and each of its triangles is drawn
// at some of them. The builders know what is detail: small parts are left out
// beyond a distance (Near, or NearAndMiddle), and a simpler stand-in is drawn
// instead of many small pieces (a block for a wall of sandbags: Far, or
// MiddleAndFar). The values are bit sets, bit k for level k.
inline constexpr int kDetailLevels = 3;
enum class Detail : std::uint8_t {
  Near = 1,
  Middle = 2,
  NearAndMiddle = 3,
  Far = 4,
  MiddleAndFar = 6,
  All = 7,
};
constexpr bool drawnAt(Detail detail, int level) { return (static_cast<unsigned>(detail) >> level) & 1u; }

// Which level a model is drawn at when one metre at its nearest point covers
// `pixelsPerMetre` pixels on screen: a detail a few centimetres across is
// left out once it would be a pixel or two.
inline constexpr float kMiddleBelowPixelsPerMetre = 24.0f;
inline constexpr float kFarBelowPixelsPerMetre = 10.0f;
int detailLevel(float pixelsPerMetre);

// Triangles in an object's own frame (or, skinned, in its bones' frames),
// made once by the builders and shared by every object that shows them.
struct ModelMesh {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;  // the triangles of every level
  // Per triangle of `indices`, in order, the levels it is drawn at;
  // triangles past its end are drawn at every level (so a mesh that has no
  // coarser parts leaves it empty).
  std::vector<Detail> detail;
  // A box holding every vertex as given (for a skinned mesh: in the rest
  // pose), for throwing away what cannot be seen.
  glm::vec3 low{0.0f};
  glm::vec3 high{0.0f};
  void computeBounds();
  // The triangles drawn at `level`, as indices into `vertices` (for the
  // renderer, once, when it takes the mesh).
  std::vector<std::uint32_t> levelIndices(int level) const;
  bool hasLevels() const;
};

using ModelRef = std::shared_ptr<const ModelMesh>;

// A visible model, drawn under its object's world matrix with its vertex
// colours times `tint`. `texture` names a ground pattern laid over it,
// moved by `textureOffset` (pattern repeats; the water scrolls).
// `shadowRadius` above 0 lays a soft round shadow of that radius on the
// ground under the object (things that move; the arena's own shadows are
// part of its ground).
class MeshShape : public Behaviour<MeshShape> {
 public:
  ModelRef mesh;
  glm::vec4 tint{1.0f};
  std::string texture;
  glm::vec2 textureOffset{0.0f};
  float shadowRadius = 0.0f;
};

// A line through world points (a cable).
class LineRenderer : public Behaviour<LineRenderer> {
 public:
  std::vector<glm::vec3> points{glm::vec3(0.0f), glm::vec3(0.0f)};
  float width = 0.05f;
  glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
  void setPosition(std::size_t index, glm::vec3 p) {
    if (index >= points.size()) points.resize(index + 1);
    points[index] = p;
  }
};

// Falling particles in a box around the object (snow, dust); with a
// negative speed they rise (sparks, smoke). Smoke swells and thins as it
// rises: `growth` is a particle's size at the top of the area over its size
// at the bottom, and with `thinning` it fades away towards the top.
class ParticleEmitter : public Behaviour<ParticleEmitter> {
 public:
  int count = 400;
  glm::vec3 area{40.0f, 20.0f, 40.0f};
  float fallSpeed = 1.5f;
  float size = 0.08f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.9f};
  float growth = 1.0f;
  bool thinning = false;
  float sway = 0.3f;  // metres a flake drifts to and fro
};

// The scene's sky and distance fog; one per engine, reset by each scene load.
// The sky shades from `skyColor` at the horizon to `zenith` overhead (the
// same colour when zenith's alpha is 0), with a sun in `sunColor` where the
// light comes from (none when its alpha is 0); `light` is the way sunlight
// travels.
struct RenderSettings {
  glm::vec4 skyColor{0.55f, 0.70f, 0.90f, 1.0f};
  glm::vec4 zenith{0.0f};
  glm::vec4 sunColor{0.0f};
  glm::vec3 light{0.3f, -1.0f, 0.45f};
  std::string skyName = "default";
  bool fog = false;
  glm::vec4 fogColor{0.7f, 0.72f, 0.75f, 1.0f};
  float fogStart = 20.0f;
  float fogEnd = 120.0f;
};

// A place's sky, sun and fog: made the scene's own when it is enabled (the
// level that holds it starts), so that every mission has its own air.
class Atmosphere : public Behaviour<Atmosphere> {
 public:
  RenderSettings settings;
  void onEnable() override;
};

}  // namespace eng
