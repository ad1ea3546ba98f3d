#include "render/Renderer3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "render/Gl.h"
#include "render/ShaderProgram.h"

namespace render {

namespace {

// Fog by true distance to the camera, shared by every 3D shader: from the
// fragment's world position, or (meshes) from its depth and its place on the
// screen, which needs nothing passed on from the vertices.
constexpr const char* kFogGlsl = R"(
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform vec4 uDepthParams;  // near and far clip, tan(vertical fov / 2), aspect
uniform vec2 uViewport;
vec3 fogAt(vec3 colour, float d) {
  float keep = clamp((uFogRange.y - d) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  return mix(uFogColour, colour, keep);
}
vec3 applyFog(vec3 colour, vec3 worldPos) {
  if (uFogOn == 0) return colour;
  return fogAt(colour, length(worldPos - uCameraPos));
}
vec3 applyFogAtFragment(vec3 colour) {
  if (uFogOn == 0) return colour;
  float n = uDepthParams.x;
  float f = uDepthParams.y;
  float depth = 2.0 * n * f / (f + n - (gl_FragCoord.z * 2.0 - 1.0) * (f - n));
  vec2 slope = (gl_FragCoord.xy / uViewport * 2.0 - 1.0) * vec2(uDepthParams.z * uDepthParams.w, uDepthParams.z);
  return fogAt(colour, depth * sqrt(1.0 + dot(slope, slope)));
}
)";

// Diffuse light is worked out at the vertices and blended across each
// triangle (the same on flat faces, smooth enough on the round shapes), and
// fog from the fragment's depth: software rendering pays for every value
// passed on to the fragments, and this passes three (five with a texture).
// Compiled twice, with and without TEXTURED.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec3 vLight;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  vLight = vec3(1.0);
  if (uLit != 0) {
    float diffuse = max(dot(normalize(uNormalMatrix * aNormal), -uLightDir), 0.0);
    vLight = uAmbient + uLightColour * diffuse;
  }
#ifdef TEXTURED
  vUv = aUv * uUvScale + uUvOffset;
#endif
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const std::string kMeshFs = std::string(R"(
in vec3 vLight;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColour;
out vec4 fragColour;
)") + kFogGlsl + R"(
void main() {
  vec4 base = uColour;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  fragColour = vec4(applyFogAtFragment(base.rgb * vLight), base.a);
}
)";

constexpr const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec4 vColour;
void main() {
  vWorldPos = aPos;
  vColour = aColour;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const std::string kLineFs = std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec4 vColour;
out vec4 fragColour;
)") + kFogGlsl + R"(
void main() { fragColour = vec4(applyFog(vColour.rgb, vWorldPos), vColour.a); }
)";

constexpr const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aInstance;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vWorldPos;
out vec2 vCorner;
void main() {
  vec3 world = aInstance.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aInstance.w;
  vWorldPos = world;
  vCorner = aCorner;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const std::string kParticleFs = std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec2 vCorner;
uniform vec4 uColour;
out vec4 fragColour;
)") + kFogGlsl + R"(
void main() {
  float r = length(vCorner) * 2.0;
  if (r > 1.0) discard;
  fragColour = vec4(applyFog(uColour.rgb, vWorldPos), uColour.a * clamp((1.0 - r) * 4.0, 0.0, 1.0));
}
)";

struct FogUniforms {
  int cameraPos = -1;
  int on = -1;
  int colour = -1;
  int range = -1;
  int depthParams = -1;
  int viewport = -1;

  void find(const ShaderProgram& p) {
    cameraPos = p.uniform("uCameraPos");
    on = p.uniform("uFogOn");
    colour = p.uniform("uFogColour");
    range = p.uniform("uFogRange");
    depthParams = p.uniform("uDepthParams");
    viewport = p.uniform("uViewport");
  }
};

// The mesh shader in one variant, with its uniforms.
struct MeshProgram {
  ShaderProgram program;
  int model = -1, viewProj = -1, normalMatrix = -1, uvScale = -1, uvOffset = -1, colour = -1, lit = -1,
      texture = -1, lightDir = -1, lightColour = -1, ambient = -1;
  FogUniforms fog;

  explicit MeshProgram(bool textured) {
    const std::string head = std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "");
    const std::string vs = head + kMeshVs;
    const std::string fs = head + kMeshFs;
    program = ShaderProgram(vs.c_str(), fs.c_str());
    model = program.uniform("uModel");
    viewProj = program.uniform("uViewProj");
    normalMatrix = program.uniform("uNormalMatrix");
    uvScale = program.uniform("uUvScale");
    uvOffset = program.uniform("uUvOffset");
    colour = program.uniform("uColour");
    lit = program.uniform("uLit");
    texture = program.uniform("uTexture");
    lightDir = program.uniform("uLightDir");
    lightColour = program.uniform("uLightColour");
    ambient = program.uniform("uAmbient");
    fog.find(program);
  }
};

struct MeshDraw {
  const Mesh* mesh;
  glm::mat4 model;
  Colour colour;
  Surface surface;
  float distance;  // from the camera to the centre
  float farthest;  // from the camera to the far side of the bounding sphere
};

// Round shapes smaller than this on screen (their bounding sphere's radius,
// in framebuffer pixels) are drawn with the coarse meshes: their facets
// cannot be told apart there, and software rendering pays for every vertex.
constexpr float kCoarseBelowPixels = 24.0f;

// A sphere around the unit primitive under `model`: its centre and radius.
float boundingRadius(Primitive shape, const glm::mat4& model) {
  glm::vec3 half(0.5f);
  if (shape == Primitive::Capsule || shape == Primitive::Cylinder) half = {0.5f, 1.0f, 0.5f};
  if (shape == Primitive::Plane) half = {0.5f, 0.0f, 0.5f};
  return glm::length(glm::vec3(glm::length(glm::vec3(model[0])) * half.x, glm::length(glm::vec3(model[1])) * half.y,
                               glm::length(glm::vec3(model[2])) * half.z));
}

struct ParticleBatch {
  std::size_t first;
  std::size_t count;
  Colour colour;
};

struct LineVertex {
  glm::vec3 position;
  glm::vec4 colour;
};

glm::mat3 normalMatrix(const glm::mat4& model) {
  glm::mat3 m(model);
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  return glm::inverseTranspose(m);
}

}  // namespace

struct Renderer3D::Impl {
  LogFn log;
  // Flat colour and textured: most meshes need no texture coordinates.
  MeshProgram plainMeshes{false};
  MeshProgram texturedMeshes{true};
  const MeshProgram* meshProgram = nullptr;  // in use while meshes are drawn
  ShaderProgram lineShader;
  ShaderProgram particleShader;
  bool ready = false;

  struct {
    int viewProj;
    FogUniforms fog;
  } lu{};
  struct {
    int viewProj, right, up, colour;
    FogUniforms fog;
  } pu{};

  std::array<Mesh, 5> primitives;
  // Fewer facets for the round shapes (the box and the plane have no others).
  std::array<Mesh, 5> coarse;

  unsigned lineVao = 0, lineVbo = 0;
  unsigned particleVao = 0, cornerVbo = 0, instanceVbo = 0;

  bool inFrame = false;
  Camera camera;
  Environment environment;
  Size viewport;
  glm::mat4 viewProj{1.0f};
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<glm::vec4> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<LineVertex> lineVertices;
  FrameStats3D stats;

  void say(const std::string& line) const {
    if (log) log(line);
  }

  void setFog(const FogUniforms& f) const {
    const Fog& fog = environment.fog;
    glUniform3fv(f.cameraPos, 1, glm::value_ptr(camera.position));
    glUniform1i(f.on, fog.enabled ? 1 : 0);
    glUniform3fv(f.colour, 1, glm::value_ptr(glm::vec3(fog.colour)));
    float end = std::max(fog.end, fog.start + 1e-3f);
    glUniform2f(f.range, fog.start, end);
    const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
    glUniform4f(f.depthParams, camera.nearZ(), camera.farZ(), std::tan(glm::radians(camera.fovY()) * 0.5f),
                std::max(aspect, 1e-4f));
    glUniform2f(f.viewport, static_cast<float>(std::max(viewport.width, 1)),
                static_cast<float>(std::max(viewport.height, 1)));
  }

  void drawMeshes(const std::vector<MeshDraw>& draws) {
    meshProgram = nullptr;
    for (const MeshDraw& d : draws) {
      const bool textured = d.surface.texture != nullptr && d.surface.texture->valid();
      useMeshProgram(textured ? texturedMeshes : plainMeshes);
      const MeshProgram& mp = *meshProgram;
      glUniformMatrix4fv(mp.model, 1, GL_FALSE, glm::value_ptr(d.model));
      glUniformMatrix3fv(mp.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix(d.model)));
      glUniform4fv(mp.colour, 1, glm::value_ptr(d.colour));
      glUniform1i(mp.lit, d.surface.lit ? 1 : 0);
      if (textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.surface.texture->id());
        glUniform2fv(mp.uvScale, 1, glm::value_ptr(d.surface.uvScale));
        glUniform2fv(mp.uvOffset, 1, glm::value_ptr(d.surface.uvOffset));
      }
      d.mesh->bindAndDraw();
      ++stats.drawCalls;
    }
  }

  // Switches to a mesh program, with the frame's camera, light and fog.
  void useMeshProgram(const MeshProgram& mp) {
    if (meshProgram == &mp) return;
    meshProgram = &mp;
    mp.program.use();
    glUniformMatrix4fv(mp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 dir = environment.light.direction;
    dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(mp.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(mp.lightColour, 1, glm::value_ptr(environment.light.colour));
    glUniform3fv(mp.ambient, 1, glm::value_ptr(environment.ambient));
    glUniform1i(mp.texture, 0);
    setFog(mp.fog);
  }

  void flushLines() {
    if (lineVertices.empty()) return;
    lineShader.use();
    glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    setFog(lu.fog);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)),
                 lineVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices.size()));
    ++stats.drawCalls;
  }

  void flushParticles() {
    if (particles.empty()) return;
    particleShader.use();
    glUniformMatrix4fv(pu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(pu.right, 1, glm::value_ptr(camera.right()));
    glUniform3fv(pu.up, 1, glm::value_ptr(camera.up()));
    setFog(pu.fog);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(glm::vec4)), particles.data(),
                 GL_STREAM_DRAW);
    for (const ParticleBatch& b : particleBatches) {
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4),
                            reinterpret_cast<void*>(b.first * sizeof(glm::vec4)));
      glUniform4fv(pu.colour, 1, glm::value_ptr(b.colour));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
    }
  }
};

Renderer3D::Renderer3D(LogFn log) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.log = std::move(log);
  m.lineShader = ShaderProgram(kLineVs, kLineFs.c_str());
  m.particleShader = ShaderProgram(kParticleVs, kParticleFs.c_str());
  for (const ShaderProgram* p :
       {&m.plainMeshes.program, &m.texturedMeshes.program, &m.lineShader, &m.particleShader}) {
    if (!p->valid()) m.say("3D renderer disabled, " + p->error());
  }
  m.ready = m.plainMeshes.program.valid() && m.texturedMeshes.program.valid() && m.lineShader.valid() &&
            m.particleShader.valid();
  m.lu.viewProj = m.lineShader.uniform("uViewProj");
  m.lu.fog.find(m.lineShader);
  const ShaderProgram& ps = m.particleShader;
  m.pu = {ps.uniform("uViewProj"), ps.uniform("uRight"), ps.uniform("uUp"), ps.uniform("uColour"), {}};
  m.pu.fog.find(ps);

  m.primitives[static_cast<int>(Primitive::Box)] = Mesh(makeBox());
  m.primitives[static_cast<int>(Primitive::Sphere)] = Mesh(makeSphere());
  m.primitives[static_cast<int>(Primitive::Capsule)] = Mesh(makeCapsule());
  m.primitives[static_cast<int>(Primitive::Cylinder)] = Mesh(makeCylinder());
  m.primitives[static_cast<int>(Primitive::Plane)] = Mesh(makePlane());
  m.coarse[static_cast<int>(Primitive::Sphere)] = Mesh(makeSphere(0.5f, 10, 6));
  m.coarse[static_cast<int>(Primitive::Capsule)] = Mesh(makeCapsule(0.5f, 2.0f, 10, 3));
  m.coarse[static_cast<int>(Primitive::Cylinder)] = Mesh(makeCylinder(0.5f, 2.0f, 10));

  glGenVertexArrays(1, &m.lineVao);
  glGenBuffers(1, &m.lineVbo);
  glBindVertexArray(m.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, colour)));

  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &m.particleVao);
  glGenBuffers(1, &m.cornerVbo);
  glGenBuffers(1, &m.instanceVbo);
  glBindVertexArray(m.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
}

Renderer3D::~Renderer3D() {
  Impl& m = *impl_;
  glDeleteBuffers(1, &m.lineVbo);
  glDeleteVertexArrays(1, &m.lineVao);
  glDeleteBuffers(1, &m.cornerVbo);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteVertexArrays(1, &m.particleVao);
}

bool Renderer3D::ready() const { return impl_->ready; }

const Mesh& Renderer3D::primitive(Primitive shape) const { return impl_->primitives[static_cast<int>(shape)]; }

const FrameStats3D& Renderer3D::stats() const { return impl_->stats; }

void Renderer3D::beginFrame(const Camera& camera, const Environment& environment, Size viewport) {
  Impl& m = *impl_;
  m.inFrame = true;
  m.camera = camera;
  m.environment = environment;
  m.viewport = viewport;
  m.stats = {};
  m.opaque.clear();
  m.transparent.clear();
  m.particles.clear();
  m.particleBatches.clear();
  m.lineVertices.clear();
  float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
  m.viewProj = camera.viewProjection(aspect);

  glViewport(0, 0, std::max(viewport.width, 0), std::max(viewport.height, 0));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(environment.sky.r, environment.sky.g, environment.sky.b, environment.sky.a);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer3D::drawMesh(const Mesh& mesh, const glm::mat4& model, Colour colour, const Surface& surface) {
  queueMesh(mesh, model, colour, surface, 0.0f);
}

void Renderer3D::queueMesh(const Mesh& mesh, const glm::mat4& model, Colour colour, const Surface& surface,
                           float radius) {
  Impl& m = *impl_;
  if (!m.inFrame || !mesh.valid()) return;
  float distance = glm::length(glm::vec3(model[3]) - m.camera.position);
  MeshDraw draw{&mesh, model, colour, surface, distance, distance + radius};
  if (colour.a < 1.0f) {
    m.transparent.push_back(draw);
  } else {
    m.opaque.push_back(draw);
  }
  ++m.stats.meshes;
}

void Renderer3D::drawPrimitive(Primitive shape, const glm::mat4& model, Colour colour, const Surface& surface) {
  Impl& m = *impl_;
  const float radius = boundingRadius(shape, model);
  const Mesh* mesh = &primitive(shape);
  const Mesh& coarse = m.coarse[static_cast<int>(shape)];
  if (coarse.valid() && m.viewport.height > 0) {
    // The sphere's radius on screen, at its centre's depth along the view.
    const float depth = glm::dot(glm::vec3(model[3]) - m.camera.position, m.camera.forward());
    const float halfHeight = std::tan(glm::radians(m.camera.verticalFovDegrees) * 0.5f);
    if (depth > radius && radius / (depth * halfHeight) * (0.5f * m.viewport.height) < kCoarseBelowPixels) {
      mesh = &coarse;
      ++m.stats.coarse;
    }
  }
  queueMesh(*mesh, model, colour, surface, radius);
}

void Renderer3D::drawParticles(std::span<const glm::vec4> centresAndSizes, Colour colour) {
  Impl& m = *impl_;
  if (!m.inFrame || centresAndSizes.empty()) return;
  m.particleBatches.push_back({m.particles.size(), centresAndSizes.size(), colour});
  m.particles.insert(m.particles.end(), centresAndSizes.begin(), centresAndSizes.end());
  m.stats.particles += static_cast<int>(centresAndSizes.size());
}

void Renderer3D::drawLine(std::span<const glm::vec3> points, float width, Colour colour) {
  Impl& m = *impl_;
  if (!m.inFrame || points.size() < 2 || width <= 0.0f) return;
  // Each point gets a sideways offset perpendicular to both the line and the
  // direction to the camera, so the ribbon always shows its full width.
  std::vector<std::array<glm::vec3, 2>> edges;
  edges.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    glm::vec3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    glm::vec3 toCamera = m.camera.position - points[i];
    glm::vec3 side = glm::cross(tangent, toCamera);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, m.camera.up());
    if (glm::dot(side, side) < 1e-12f) side = m.camera.right();
    side = glm::normalize(side) * (width * 0.5f);
    edges.push_back({points[i] - side, points[i] + side});
  }
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const auto& a = edges[i];
    const auto& b = edges[i + 1];
    for (const glm::vec3& p : {a[0], a[1], b[1], a[0], b[1], b[0]}) m.lineVertices.push_back({p, colour});
    ++m.stats.lineSegments;
  }
}

void Renderer3D::endFrame() {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.inFrame = false;
  if (!m.ready || m.viewport.width <= 0 || m.viewport.height <= 0) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // See Camera::viewMatrix: the handedness change makes outward faces clockwise.
  glFrontFace(GL_CW);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Near to far by the far side of each body, so what stands in front hides
  // the pixels behind it before they are shaded, and the ground and long
  // walls (whose far side is far away) come last.
  std::sort(m.opaque.begin(), m.opaque.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.farthest < b.farthest; });
  m.drawMeshes(m.opaque);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  m.flushLines();

  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  std::sort(m.transparent.begin(), m.transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
  m.drawMeshes(m.transparent);

  glDisable(GL_CULL_FACE);
  m.flushParticles();

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace render
