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

// Fog by true distance to the camera, shared by every 3D shader.
constexpr const char* kFogGlsl = R"(
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
vec3 applyFog(vec3 colour, vec3 worldPos) {
  if (uFogOn == 0) return colour;
  float d = length(worldPos - uCameraPos);
  float keep = clamp((uFogRange.y - d) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  return mix(uFogColour, colour, keep);
}
)";

constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  gl_Position = uViewProj * world;
}
)";

const std::string kMeshFs = std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 fragColour;
)") + kFogGlsl + R"(
void main() {
  vec4 base = uColour;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  vec3 colour = base.rgb;
  if (uLit != 0) {
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    colour = base.rgb * (uAmbient + uLightColour * diffuse);
  }
  fragColour = vec4(applyFog(colour, vWorldPos), base.a);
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

  void find(const ShaderProgram& p) {
    cameraPos = p.uniform("uCameraPos");
    on = p.uniform("uFogOn");
    colour = p.uniform("uFogColour");
    range = p.uniform("uFogRange");
  }
};

struct MeshDraw {
  const Mesh* mesh;
  glm::mat4 model;
  Colour colour;
  Surface surface;
  float distance;
};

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
  ShaderProgram meshShader;
  ShaderProgram lineShader;
  ShaderProgram particleShader;
  bool ready = false;

  struct {
    int model, viewProj, normalMatrix, uvScale, uvOffset, colour, lit, textured, texture, lightDir, lightColour,
        ambient;
    FogUniforms fog;
  } mu{};
  struct {
    int viewProj;
    FogUniforms fog;
  } lu{};
  struct {
    int viewProj, right, up, colour;
    FogUniforms fog;
  } pu{};

  std::array<Mesh, 5> primitives;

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
  }

  void drawMeshes(const std::vector<MeshDraw>& draws) {
    for (const MeshDraw& d : draws) {
      glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(d.model));
      glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix(d.model)));
      glUniform4fv(mu.colour, 1, glm::value_ptr(d.colour));
      glUniform1i(mu.lit, d.surface.lit ? 1 : 0);
      bool textured = d.surface.texture != nullptr && d.surface.texture->valid();
      glUniform1i(mu.textured, textured ? 1 : 0);
      if (textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.surface.texture->id());
      }
      glUniform2fv(mu.uvScale, 1, glm::value_ptr(d.surface.uvScale));
      glUniform2fv(mu.uvOffset, 1, glm::value_ptr(d.surface.uvOffset));
      d.mesh->bindAndDraw();
      ++stats.drawCalls;
    }
  }

  void useMeshShader() {
    meshShader.use();
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 dir = environment.light.direction;
    dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(mu.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(mu.lightColour, 1, glm::value_ptr(environment.light.colour));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(environment.ambient));
    glUniform1i(mu.texture, 0);
    setFog(mu.fog);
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
  m.meshShader = ShaderProgram(kMeshVs, kMeshFs.c_str());
  m.lineShader = ShaderProgram(kLineVs, kLineFs.c_str());
  m.particleShader = ShaderProgram(kParticleVs, kParticleFs.c_str());
  for (const ShaderProgram* p : {&m.meshShader, &m.lineShader, &m.particleShader}) {
    if (!p->valid()) m.say("3D renderer disabled, " + p->error());
  }
  m.ready = m.meshShader.valid() && m.lineShader.valid() && m.particleShader.valid();

  const ShaderProgram& ms = m.meshShader;
  m.mu = {ms.uniform("uModel"),     ms.uniform("uViewProj"),  ms.uniform("uNormalMatrix"), ms.uniform("uUvScale"),
          ms.uniform("uUvOffset"),  ms.uniform("uColour"),    ms.uniform("uLit"),          ms.uniform("uTextured"),
          ms.uniform("uTexture"),   ms.uniform("uLightDir"),  ms.uniform("uLightColour"),  ms.uniform("uAmbient"),
          {}};
  m.mu.fog.find(ms);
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
  Impl& m = *impl_;
  if (!m.inFrame || !mesh.valid()) return;
  float distance = glm::length(glm::vec3(model[3]) - m.camera.position);
  MeshDraw draw{&mesh, model, colour, surface, distance};
  if (colour.a < 1.0f) {
    m.transparent.push_back(draw);
  } else {
    m.opaque.push_back(draw);
  }
  ++m.stats.meshes;
}

void Renderer3D::drawPrimitive(Primitive shape, const glm::mat4& model, Colour colour, const Surface& surface) {
  drawMesh(primitive(shape), model, colour, surface);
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
  std::sort(m.opaque.begin(), m.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.surface.texture < b.surface.texture;
  });
  m.useMeshShader();
  m.drawMeshes(m.opaque);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  m.flushLines();

  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  std::sort(m.transparent.begin(), m.transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
  if (!m.transparent.empty()) {
    m.useMeshShader();
    m.drawMeshes(m.transparent);
  }

  glDisable(GL_CULL_FACE);
  m.flushParticles();

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace render
