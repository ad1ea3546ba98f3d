#pragma once

#include <memory>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render/Camera.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "render/Types.h"

namespace render {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

struct DirectionalLight {
  // The way the light travels, in world coordinates (need not be normalised).
  glm::vec3 direction{0.3f, -1.0f, 0.45f};
  glm::vec3 colour{1.0f};
};

// Linear fog by distance from the camera: none at start, only fog at end.
struct Fog {
  bool enabled = false;
  Colour colour{0.62f, 0.68f, 0.74f, 1.0f};
  float start = 20.0f;
  float end = 150.0f;
};

// Everything about a frame's 3D look that is not an object.
struct Environment {
  Colour sky{0.45f, 0.62f, 0.85f, 1.0f};
  // Overhead, the sky shades to this colour (a plain sky while its alpha is
  // 0), with a sun of this colour where the light comes from (none while its
  // alpha is 0).
  Colour zenith{0.0f};
  Colour sun{0.0f};
  DirectionalLight light;
  glm::vec3 ambient{0.35f};
  Fog fog;
  // A colour laid over the whole view, as strongly as its alpha says (a
  // fade from the interface above, see Renderer2D::takeVeil): folded into
  // the shading, so it costs no pass of its own.
  Colour veil{0.0f};
};

// How a mesh's surface is coloured beyond its RGBA colour. A texture is
// multiplied with the colour and sampled at uv * uvScale + uvOffset with
// wrapping, so moving uvOffset a little each frame scrolls it (water).
struct Surface {
  const Texture* texture = nullptr;
  glm::vec2 uvScale{1.0f};
  glm::vec2 uvOffset{0.0f};
  bool lit = true;
};

struct FrameStats3D {
  int meshes = 0;
  int coarse = 0;  // round shapes drawn with their coarsest meshes
  int medium = 0;  // ... and with their middle ones
  int particles = 0;
  int lineSegments = 0;
  int drawCalls = 0;
  int stillCopies = 0;  // 1 when the still part of the view was copied, not drawn (see StillView)
};

// Draws one 3D view per frame: opaque meshes (near to far, so that hidden
// pixels are not shaded), the sky's dome where they left the far plane, the
// shadows on the ground, then lines, then see-through meshes from far to
// near, then particles. Round primitives that are small on screen are drawn
// with coarser meshes. Calls between beginFrame and endFrame only queue
// work; meshes and textures they name must live until endFrame. Needs a
// current OpenGL 3.3 context for its whole life.
class Renderer3D {
 public:
  explicit Renderer3D(LogFn log = {});
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;

  // False when the shaders could not be built; the reason went to the log and
  // every draw is then ignored.
  bool ready() const;

  const Mesh& primitive(Primitive shape) const;

  // Clears the viewport (the whole framebuffer of the given size) to the sky colour.
  void beginFrame(const Camera& camera, const Environment& environment, Size viewport);
  // `radius`: of a sphere round the mesh's origin that holds it, for the
  // order in which opaque meshes are drawn.
  void drawMesh(const Mesh& mesh, const glm::mat4& model, Colour colour, const Surface& surface = {},
                float radius = 0.0f);
  // A skinned mesh (see eng::ModelVertex) under its bones' matrices (up to 16).
  void drawSkinned(const Mesh& mesh, const glm::mat4& model, std::span<const glm::mat4> bones, Colour colour,
                   float radius);
  // A soft round shadow lying on the ground at `centre`.
  void drawShadow(glm::vec3 centre, float radius);
  void drawPrimitive(Primitive shape, const glm::mat4& model, Colour colour, const Surface& surface = {});
  // Round camera-facing dots; each entry is a centre (xyz) and a diameter (w) in world units.
  void drawParticles(std::span<const glm::vec4> centresAndSizes, Colour colour);
  // A camera-facing ribbon through the points, width in world units.
  void drawLine(std::span<const glm::vec3> points, float width, Colour colour);
  void endFrame();

  // Parts of the viewport (its pixels, from the top left) that something
  // opaque will cover once the 3D is drawn, the interface's panels: each
  // frame's depth is set to the near plane there before anything else is
  // drawn, so nothing behind them is shaded. Kept until set again.
  void setCovered(std::span<const Rect> pixels);

  // Hands the meshes drawn so far to the driver (glFlush) each time about
  // this many triangles have been drawn since the last time; 0, the default,
  // never. A software renderer rasterises a frame's work only once it is
  // handed over, so in parts its threads shade the first part while this
  // thread still sends the rest (on llvmpipe at 1280 x 720 the fight's frame
  // takes 10-20 per cent less time handed over every 3,000 triangles). Kept
  // until set again.
  void setFlushEvery(int triangles);

  const FrameStats3D& stats() const;

 private:
  // `radius`: of the bounding sphere, for the draw order.
  void queueMesh(const Mesh& mesh, const glm::mat4& model, Colour colour, const Surface& surface, float radius);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
