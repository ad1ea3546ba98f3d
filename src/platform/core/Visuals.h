// What the window draws of the 3D scene: cameras, shapes with colours,
// line renderers, particle emitters and the scene's sky and fog. These hold
// state only; the renderer reads them, game logic sets them.
#pragma once

#include <map>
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

// Falling particles in a box around the object (snow).
class ParticleEmitter : public Behaviour<ParticleEmitter> {
 public:
  int count = 400;
  glm::vec3 area{40.0f, 20.0f, 40.0f};
  float fallSpeed = 1.5f;
  float size = 0.08f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.9f};
};

// The scene's sky and distance fog; one per engine, reset by each scene load.
struct RenderSettings {
  glm::vec4 skyColor{0.55f, 0.70f, 0.90f, 1.0f};
  std::string skyName = "default";
  bool fog = false;
  glm::vec4 fogColor{0.7f, 0.72f, 0.75f, 1.0f};
  float fogStart = 20.0f;
  float fogEnd = 120.0f;
};

}  // namespace eng
