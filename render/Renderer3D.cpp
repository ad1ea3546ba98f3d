// The 3D renderer.
//
// Sections:
//   1. Shaders: meshes, lines and particles, each with and without fog; the
//      depth the interface's panels cover
//   2. Queued draws: what a frame holds, bounds and coarse meshes
//   3. Drawing a frame: programs, uniforms, the flushes of lines and particles
//   4. The public calls: set-up, queueing, the frame's order of passes
#include "render/Renderer3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "render/Gl.h"
#include "render/ShaderProgram.h"
#include "render/StillView.h"

namespace render {

namespace {

// --- 1. Shaders ------------------------------------------------------------------
//
// Software rendering pays for every value passed on to the fragments and for
// every instruction run on them (reading a uniform there included), so the
// fragments get one colour, worked out at the vertices: the surface's colour
// times the diffuse light (one per triangle, not blended, on faceted meshes,
// whose corners all have the same; blended across each triangle on the round
// shapes), and, only where the scene has
// fog (FOG), how much of it the fog keeps. That goes linearly with the depth
// along the view, so worked out at the vertices it is exact across any
// triangle, however large; only the clamp to 0..1 and the mix with the fog
// colour are left to the fragments. A veil over the view (a fade, see
// Environment::veil) is folded into the colours as they are worked out: on
// the CPU for the clear, lines and particles (and their fog), and for
// meshes, whose lit colours may be brighter than the window keeps, at the
// end of the fragment shader (VEILED), only while there is a veil.

// How much of the colour the fog keeps at a world position (1 at the fog's
// start and nearer, 0 from its end), before clamping.
constexpr const char* kFogVertexGlsl = R"(
#ifdef FOG
uniform vec4 uFogPlane;
float fogKeep(vec4 world) { return dot(uFogPlane, world); }
#endif
)";

constexpr const char* kFogFragmentGlsl = R"(
#ifdef FOG
uniform vec3 uFogColour;
vec3 fogged(vec3 colour, float keep) { return mix(uFogColour, colour, clamp(keep, 0.0, 1.0)); }
#endif
)";

// Models bring a colour per vertex (white for meshes without, see
// setVertexColourDefault); a skinned one (SKINNED) gives each vertex in the
// frame of one bone of its skeleton.
// A faceted mesh (FLAT, see Mesh::faceted) hands its fragments the colour
// of a triangle's last corner, which is that of all three, instead of one
// blended across it.
constexpr const char* kColourQualifier = R"(
#ifdef FLAT
#define COLOUR_VARYING flat
#else
#define COLOUR_VARYING
#endif
)";

const std::string kMeshVs = std::string(kFogVertexGlsl) + kColourQualifier + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
#ifdef SKINNED
layout(location = 4) in float aBone;
uniform mat4 uBones[16];
#endif
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
COLOUR_VARYING out vec4 vColour;
#ifdef FOG
out float vFog;
#endif
#ifdef TEXTURED
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
#endif
void main() {
#ifdef SKINNED
  mat4 bone = uBones[int(aBone + 0.5)];
  vec4 local = bone * vec4(aPos, 1.0);
  vec3 normal = mat3(bone) * aNormal;
#else
  vec4 local = vec4(aPos, 1.0);
  vec3 normal = aNormal;
#endif
  vec3 light = vec3(1.0);
  if (uLit != 0) {
    float diffuse = max(dot(normalize(uNormalMatrix * normal), -uLightDir), 0.0);
    light = uAmbient + uLightColour * diffuse;
  }
  vColour = vec4(uColour.rgb * aColour.rgb * light, uColour.a * aColour.a);
  vec4 world = uModel * local;
#ifdef FOG
  vFog = fogKeep(world);
#endif
#ifdef TEXTURED
  vUv = aUv * uUvScale + uUvOffset;
#endif
  gl_Position = uViewProj * world;
}
)";

const std::string kMeshFs = std::string(kFogFragmentGlsl) + kColourQualifier + R"(
COLOUR_VARYING in vec4 vColour;
#ifdef FOG
in float vFog;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef VEILED
uniform vec4 uVeil;  // what a veil leaves of a colour (x) and what it adds (yzw)
#endif
out vec4 fragColour;
void main() {
  vec4 c = vColour;
#ifdef TEXTURED
  c *= texture(uTexture, vUv);
#endif
#ifdef FOG
  c.rgb = fogged(c.rgb, vFog);
#endif
#ifdef VEILED
  // What the window would keep of the colour, veiled.
  c.rgb = min(c.rgb, vec3(1.0)) * uVeil.x + uVeil.yzw;
#endif
  fragColour = c;
}
)";

const std::string kLineVs = std::string(kFogVertexGlsl) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out vec4 vColour;
#ifdef FOG
out float vFog;
#endif
void main() {
  vColour = aColour;
#ifdef FOG
  vFog = fogKeep(vec4(aPos, 1.0));
#endif
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const std::string kLineFs = std::string(kFogFragmentGlsl) + R"(
in vec4 vColour;
#ifdef FOG
in float vFog;
#endif
out vec4 fragColour;
void main() {
#ifdef FOG
  fragColour = vec4(fogged(vColour.rgb, vFog), vColour.a);
#else
  fragColour = vColour;
#endif
}
)";

const std::string kParticleVs = std::string(kFogVertexGlsl) + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aInstance;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
#ifdef FOG
out float vFog;
#endif
void main() {
  vec4 world = vec4(aInstance.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aInstance.w, 1.0);
  vCorner = aCorner;
#ifdef FOG
  vFog = fogKeep(world);
#endif
  gl_Position = uViewProj * world;
}
)";

const std::string kParticleFs = std::string(kFogFragmentGlsl) + R"(
in vec2 vCorner;
#ifdef FOG
in float vFog;
#endif
uniform vec4 uColour;
out vec4 fragColour;
void main() {
  float r = length(vCorner) * 2.0;
  if (r > 1.0) discard;
  float alpha = uColour.a * clamp((1.0 - r) * 4.0, 0.0, 1.0);
#ifdef FOG
  fragColour = vec4(fogged(uColour.rgb, vFog), alpha);
#else
  fragColour = vec4(uColour.rgb, alpha);
#endif
}
)";

// The mesh shader's variants besides fog: textured or not, veiled or not,
// skinned or not, faceted or not.
enum MeshKind { kPlain = 0, kTextured = 1, kVeiled = 2, kSkinned = 4, kFlat = 8, kMeshKinds = 16 };

std::string definesOf(bool fog, int kind = kPlain) {
  std::string defines = fog ? "#define FOG\n" : "";
  if (kind & kTextured) defines += "#define TEXTURED\n";
  if (kind & kVeiled) defines += "#define VEILED\n";
  if (kind & kSkinned) defines += "#define SKINNED\n";
  if (kind & kFlat) defines += "#define FLAT\n";
  return defines;
}

// The sky: a dome round the camera shading from the horizon's colour (and
// below it) to the zenith's, on the far plane and drawn after the opaque
// meshes, so that only the pixels they left uncovered are shaded.
constexpr const char* kSkyVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uRadius;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColour;
void main() {
  vColour = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, aPos.y));
  gl_Position = (uViewProj * vec4(uCameraPos + aPos * uRadius, 1.0)).xyww;
}
)";

constexpr const char* kSkyFs = R"(
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
)";

// The parts of the view the interface covers, laid on the near plane in
// depth only (see Renderer3D::setCovered).
constexpr const char* kCoverVs = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, -1.0, 1.0); }
)";

constexpr const char* kCoverFs = R"(
out vec4 fragColour;
void main() { fragColour = vec4(0.0); }
)";

// The sky's dome: the upper half of a sphere round the camera, seen from
// inside. Below the horizon the dome's colour is the horizon's, which the
// frame is cleared to, so that half would shade every uncovered pixel there
// again to the same colour: it is left out.
MeshData makeSkyDome() {
  const MeshData sphere = makeSphere(1.0f, 16, 10);
  MeshData dome;
  dome.vertices = sphere.vertices;
  for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
    const auto a = sphere.indices[i], b = sphere.indices[i + 1], c = sphere.indices[i + 2];
    const float top =
        std::max({sphere.vertices[a].position.y, sphere.vertices[b].position.y, sphere.vertices[c].position.y});
    if (top > 1e-4f) dome.indices.insert(dome.indices.end(), {a, b, c});
  }
  return dome;
}

struct FogUniforms {
  int plane = -1;
  int colour = -1;

  void find(const ShaderProgram& p) {
    plane = p.uniform("uFogPlane");
    colour = p.uniform("uFogColour");
  }
};

// The mesh shader in one variant, with its uniforms.
struct MeshProgram {
  ShaderProgram program;
  int model = -1, viewProj = -1, normalMatrix = -1, uvScale = -1, uvOffset = -1, colour = -1, lit = -1,
      texture = -1, lightDir = -1, lightColour = -1, ambient = -1, veil = -1, bones = -1;
  FogUniforms fog;

  MeshProgram(bool fogged, int kind) : program(kMeshVs, kMeshFs, definesOf(fogged, kind)) {
    bones = program.uniform("uBones");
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
    veil = program.uniform("uVeil");
    fog.find(program);
  }
};

template <std::size_t... Kind>
std::array<MeshProgram, sizeof...(Kind)> meshVariants(bool fogged, std::index_sequence<Kind...>) {
  return {MeshProgram(fogged, static_cast<int>(Kind))...};
}

std::array<MeshProgram, kMeshKinds> meshVariants(bool fogged) {
  return meshVariants(fogged, std::make_index_sequence<kMeshKinds>{});
}

struct LineProgram {
  ShaderProgram program;
  int viewProj = -1;
  FogUniforms fog;

  explicit LineProgram(bool fogged) : program(kLineVs, kLineFs, definesOf(fogged)) {
    viewProj = program.uniform("uViewProj");
    fog.find(program);
  }
};

struct ParticleProgram {
  ShaderProgram program;
  int viewProj = -1, right = -1, up = -1, colour = -1;
  FogUniforms fog;

  explicit ParticleProgram(bool fogged) : program(kParticleVs, kParticleFs, definesOf(fogged)) {
    viewProj = program.uniform("uViewProj");
    right = program.uniform("uRight");
    up = program.uniform("uUp");
    colour = program.uniform("uColour");
    fog.find(program);
  }
};

struct SkyProgram {
  ShaderProgram program{kSkyVs, kSkyFs, ""};
  int viewProj = program.uniform("uViewProj"), cameraPos = program.uniform("uCameraPos"),
      radius = program.uniform("uRadius"), horizon = program.uniform("uHorizon"), zenith = program.uniform("uZenith");
};

// A colour with the veil laid over it.
Colour veiled(Colour c, Colour veil) { return Colour(glm::mix(glm::vec3(c), glm::vec3(veil), veil.a), c.a); }

// --- 2. Queued draws -----------------------------------------------------------------

struct MeshDraw {
  const Mesh* mesh;
  glm::mat4 model;
  Colour colour;
  Surface surface;
  float distance;  // from the camera to the centre
  float farthest;  // from the camera to the far side of the bounding sphere
  int bones = -1;  // a skinned mesh's first bone in the frame's list of bones
};

constexpr int kBonesPerMesh = 16;

// Round shapes are drawn with fewer facets the smaller their round part is
// on screen (its radius, in framebuffer pixels): software rendering pays for
// every vertex and triangle. Each mesh is used up to the size at which its
// facets stray about a pixel from the true outline
// (r * (1 - cos(180 / segments)) = 1.2 px).
constexpr int kCoarseSegments = 10;
constexpr float kCoarseBelowPixels = 24.0f;
constexpr int kMediumSegments = 16;
constexpr float kMediumBelowPixels = 60.0f;

// A sphere around the unit primitive under `model`: its centre and radius.
// The radius of the circles a round primitive's facets go around, under
// `model`: the widest of a ball, or of a capsule's or cylinder's cross-section.
float roundRadius(Primitive shape, const glm::mat4& model) {
  const float x = glm::length(glm::vec3(model[0]));
  const float y = glm::length(glm::vec3(model[1]));
  const float z = glm::length(glm::vec3(model[2]));
  return 0.5f * (shape == Primitive::Sphere ? std::max({x, y, z}) : std::max(x, z));
}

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

// --- 3. Drawing a frame -------------------------------------------------------------

struct Renderer3D::Impl {
  LogFn log;
  // By [fog][kind]: most meshes need no texture coordinates, and most
  // scenes no fog.
  std::array<std::array<MeshProgram, kMeshKinds>, 2> meshPrograms{meshVariants(false), meshVariants(true)};
  SkyProgram skyProgram;
  Mesh skyDome;
  std::array<LineProgram, 2> linePrograms{LineProgram(false), LineProgram(true)};
  std::array<ParticleProgram, 2> particlePrograms{ParticleProgram(false), ParticleProgram(true)};
  ShaderProgram coverProgram{kCoverVs, kCoverFs, ""};
  const MeshProgram* meshProgram = nullptr;  // in use while meshes are drawn
  bool ready = false;

  std::array<Mesh, 5> primitives;
  // Fewer facets for the round shapes (the box and the plane have no others).
  std::array<Mesh, 5> medium;
  std::array<Mesh, 5> coarse;

  unsigned lineVao = 0, lineVbo = 0;
  unsigned particleVao = 0, cornerVbo = 0, instanceVbo = 0;
  unsigned coverVao = 0, coverVbo = 0;
  std::vector<Rect> covered;
  StillView stillView;
  unsigned target = 0;                // the framebuffer this frame's view is drawn into
  int flushEvery = 0;                 // see setFlushEvery
  int sinceFlush = 0;                 // triangles drawn since the driver last had the work
  std::vector<MeshDraw> moving;       // this frame's opaque meshes that are not still (scratch)
  std::vector<glm::vec2> coverCorners;  // scratch, kept to spare allocations

  bool inFrame = false;
  Camera camera;
  Environment environment;
  Size viewport;
  glm::mat4 viewProj{1.0f};
  // This frame's programs: with fog or without.
  int fog = 0;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<glm::vec4> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<glm::vec4> shadows;  // on the ground: centre and diameter
  std::vector<glm::mat4> bones;    // of this frame's skinned meshes
  std::vector<LineVertex> lineVertices;
  std::vector<std::array<glm::vec3, 2>> lineEdges;  // scratch, kept to spare allocations
  FrameStats3D stats;

  void say(const std::string& line) const {
    if (log) log(line);
  }

  std::vector<const ShaderProgram*> allPrograms() const {
    std::vector<const ShaderProgram*> all;
    for (int f = 0; f < 2; ++f) {
      for (const MeshProgram& mp : meshPrograms[f]) all.push_back(&mp.program);
      if (f == 0) all.push_back(&skyProgram.program);
      if (f == 0) all.push_back(&coverProgram);
      all.push_back(&linePrograms[f].program);
      all.push_back(&particlePrograms[f].program);
    }
    return all;
  }

  // The frame's veil, clamped.
  Colour veil() const { return Colour(glm::vec3(environment.veil), std::clamp(environment.veil.a, 0.0f, 1.0f)); }

  // `veiledColour`: for shaders whose colours come veiled (lines and
  // particles), the fog's colour is veiled too.
  void setFog(const FogUniforms& f, bool veiledColour) const {
    if (!fog) return;
    const Fog& settings = environment.fog;
    // What the fog keeps at depth d along the view: (end - d) / (end - start).
    const float end = std::max(settings.end, settings.start + 1e-3f);
    const float range = end - settings.start;
    const glm::vec3 forward = camera.forward();
    glUniform4f(f.plane, -forward.x / range, -forward.y / range, -forward.z / range,
                (end + glm::dot(forward, camera.position)) / range);
    const Colour colour = veiledColour ? veiled(settings.colour, veil()) : settings.colour;
    glUniform3fv(f.colour, 1, glm::value_ptr(glm::vec3(colour)));
  }

  void drawMeshes(const std::vector<MeshDraw>& draws) {
    meshProgram = nullptr;
    for (const MeshDraw& d : draws) drawMesh(d);
  }

  void drawMesh(const MeshDraw& d) {
    const bool textured = d.surface.texture != nullptr && d.surface.texture->valid();
    useMeshProgram(meshPrograms[fog][(textured ? kTextured : 0) | (veil().a > 0.0f ? kVeiled : 0) |
                                     (d.bones >= 0 ? kSkinned : 0) | (d.mesh->faceted() ? kFlat : 0)]);
    const MeshProgram& mp = *meshProgram;
    if (d.bones >= 0)
      glUniformMatrix4fv(mp.bones, kBonesPerMesh, GL_FALSE, glm::value_ptr(bones[static_cast<std::size_t>(d.bones)]));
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
    sinceFlush += d.mesh->indexCount() / 3;
    if (flushEvery > 0 && sinceFlush >= flushEvery) {
      glFlush();
      sinceFlush = 0;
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
    const Colour v = veil();
    glUniform4f(mp.veil, 1.0f - v.a, v.r * v.a, v.g * v.a, v.b * v.a);
    setFog(mp.fog, false);
  }

  void flushLines() {
    if (lineVertices.empty()) return;
    const LineProgram& lp = linePrograms[fog];
    lp.program.use();
    glUniformMatrix4fv(lp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    setFog(lp.fog, true);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)),
                 lineVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices.size()));
    ++stats.drawCalls;
  }

  // Soft round shadows: the particles' dots laid flat on the ground.
  void flushShadows() {
    if (shadows.empty()) return;
    const ParticleProgram& pp = particlePrograms[fog];
    pp.program.use();
    glUniformMatrix4fv(pp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(pp.right, 1.0f, 0.0f, 0.0f);
    glUniform3f(pp.up, 0.0f, 0.0f, 1.0f);
    setFog(pp.fog, true);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(glm::vec4)), shadows.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glUniform4fv(pp.colour, 1, glm::value_ptr(veiled(Colour(0.0f, 0.0f, 0.0f, 0.38f), veil())));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    ++stats.drawCalls;
  }

  // Depth at the near plane where the interface covers the view; no colour.
  void drawCovers() {
    if (covered.empty()) return;
    coverCorners.clear();
    const glm::vec2 size(static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    for (const Rect& r : covered) {
      const glm::vec2 p0 = glm::vec2(r.x, r.y) / size * 2.0f - 1.0f;
      const glm::vec2 p1 = glm::vec2(r.right(), r.bottom()) / size * 2.0f - 1.0f;
      // Y runs down in the rects, up in clip space.
      const glm::vec2 a(p0.x, -p0.y), b(p1.x, -p0.y), c(p1.x, -p1.y), d(p0.x, -p1.y);
      coverCorners.insert(coverCorners.end(), {a, b, c, a, c, d});
    }
    coverProgram.use();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(coverVao);
    glBindBuffer(GL_ARRAY_BUFFER, coverVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverCorners.size() * sizeof(glm::vec2)),
                 coverCorners.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coverCorners.size()));
    ++stats.drawCalls;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  // Whether a mesh's pixels can stay as they are while it does not move:
  // not skinned (its bones move every frame) and not scrolling its pattern.
  static bool unmoving(const MeshDraw& d) {
    const bool scrolling = d.surface.texture != nullptr && d.surface.uvOffset != glm::vec2(0.0f);
    return d.bones < 0 && !scrolling;
  }

  // Everything the pixels of the still part of the view depend on.
  std::uint64_t stillKey() const {
    StillView::Key key;
    key.add(viewport);
    key.add(viewProj);
    key.add(camera.position);
    key.add(camera.farClip);
    const Environment& e = environment;
    key.add(e.sky);
    key.add(e.zenith);
    key.add(e.sun);
    key.add(e.light.direction);
    key.add(e.light.colour);
    key.add(e.ambient);
    key.add(e.fog.enabled);
    key.add(e.fog.colour);
    key.add(e.fog.start);
    key.add(e.fog.end);
    key.add(veil());
    for (const Rect& r : covered) key.add(r);
    for (const MeshDraw& d : opaque) {
      if (!unmoving(d)) continue;
      key.add(d.mesh->upload());
      key.add(d.mesh->firstIndex());
      key.add(d.mesh->indexCount());
      key.add(d.model);
      key.add(d.colour);
      key.add(d.surface.texture);
      key.add(d.surface.uvScale);
      key.add(d.surface.lit);
    }
    return key.value();
  }

  // The opaque meshes and the sky, the still part of them copied from the
  // last frame where nothing of it changed (see StillView).
  void drawOpaque() {
    const StillView::Use use =
        stillView.keeps(target) ? stillView.next(stillKey(), viewport, target) : StillView::Use::Draw;
    if (use == StillView::Use::Draw) {
      drawCovers();
      drawMeshes(opaque);
      drawSky();
      return;
    }
    moving.clear();
    for (const MeshDraw& d : opaque)
      if (!unmoving(d)) moving.push_back(d);
    if (use == StillView::Use::Build) {
      stillView.build(veiled(environment.sky, veil()));
      drawStill();
    }
    if (!stillView.copy()) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      drawStill();
    }
    ++stats.stillCopies;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    drawMeshes(moving);
  }

  void drawStill() {
    drawCovers();
    meshProgram = nullptr;
    for (const MeshDraw& d : opaque)
      if (unmoving(d)) drawMesh(d);
    drawSky();
  }

  void drawSky() {
    if (environment.zenith.a <= 0.0f || !skyDome.valid()) return;
    const SkyProgram& sp = skyProgram;
    sp.program.use();
    glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(sp.cameraPos, 1, glm::value_ptr(camera.position));
    glUniform1f(sp.radius, camera.farZ() * 0.9f);
    glUniform3fv(sp.horizon, 1, glm::value_ptr(glm::vec3(veiled(environment.sky, veil()))));
    glUniform3fv(sp.zenith, 1, glm::value_ptr(glm::vec3(veiled(environment.zenith, veil()))));
    // Where nothing was drawn the depth is still the cleared far plane.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyDome.bindAndDraw();
    ++stats.drawCalls;
    if (environment.sun.a > 0.0f) {
      // The sun: a glow and its disc, far off where the light comes from, with no fog.
      glm::vec3 toSun = -environment.light.direction;
      toSun = glm::dot(toSun, toSun) > 1e-12f ? glm::normalize(toSun) : glm::vec3(0, 1, 0);
      const float far = camera.farZ() * 0.8f;
      const glm::vec3 at = camera.position + toSun * far;
      const std::array<glm::vec4, 2> discs{glm::vec4(at, far * 0.16f), glm::vec4(at, far * 0.05f)};
      const ParticleProgram& pp = particlePrograms[0];
      pp.program.use();
      glUniformMatrix4fv(pp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv(pp.right, 1, glm::value_ptr(camera.right()));
      glUniform3fv(pp.up, 1, glm::value_ptr(camera.up()));
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, sizeof(discs), discs.data(), GL_STREAM_DRAW);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      for (std::size_t i = 0; i < discs.size(); ++i) {
        const Colour c = veiled(Colour(glm::vec3(environment.sun), i == 0 ? 0.22f : 1.0f), veil());
        glUniform4fv(pp.colour, 1, glm::value_ptr(c));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), reinterpret_cast<void*>(sizeof(glm::vec4)));
      }
      glDisable(GL_BLEND);
      stats.drawCalls += 2;
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  void flushParticles() {
    if (particles.empty()) return;
    const ParticleProgram& pp = particlePrograms[fog];
    pp.program.use();
    glUniformMatrix4fv(pp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(pp.right, 1, glm::value_ptr(camera.right()));
    glUniform3fv(pp.up, 1, glm::value_ptr(camera.up()));
    setFog(pp.fog, true);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(glm::vec4)), particles.data(),
                 GL_STREAM_DRAW);
    for (const ParticleBatch& b : particleBatches) {
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4),
                            reinterpret_cast<void*>(b.first * sizeof(glm::vec4)));
      glUniform4fv(pp.colour, 1, glm::value_ptr(veiled(b.colour, veil())));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
    }
  }
};

// --- 4. The public calls -------------------------------------------------------------

Renderer3D::Renderer3D(LogFn log) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.log = std::move(log);
  m.stillView.setLog([&m](std::string_view line) { m.say(std::string(line)); });
  m.ready = true;
  for (const ShaderProgram* p : m.allPrograms()) {
    if (!p->valid() && m.ready) m.say("3D renderer disabled, " + p->error());
    m.ready = m.ready && p->valid();
  }

  setVertexColourDefault();
  m.skyDome = Mesh(makeSkyDome());
  m.primitives[static_cast<int>(Primitive::Box)] = Mesh(makeBox());
  m.primitives[static_cast<int>(Primitive::Sphere)] = Mesh(makeSphere());
  m.primitives[static_cast<int>(Primitive::Capsule)] = Mesh(makeCapsule());
  m.primitives[static_cast<int>(Primitive::Cylinder)] = Mesh(makeCylinder());
  m.primitives[static_cast<int>(Primitive::Plane)] = Mesh(makePlane());
  for (auto [meshes, segments] : {std::pair{&m.medium, kMediumSegments}, std::pair{&m.coarse, kCoarseSegments}}) {
    (*meshes)[static_cast<int>(Primitive::Sphere)] = Mesh(makeSphere(0.5f, segments, segments * 2 / 3));
    (*meshes)[static_cast<int>(Primitive::Capsule)] = Mesh(makeCapsule(0.5f, 2.0f, segments, segments / 3));
    (*meshes)[static_cast<int>(Primitive::Cylinder)] = Mesh(makeCylinder(0.5f, 2.0f, segments));
  }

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

  glGenVertexArrays(1, &m.coverVao);
  glGenBuffers(1, &m.coverVbo);
  glBindVertexArray(m.coverVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.coverVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
}

Renderer3D::~Renderer3D() {
  Impl& m = *impl_;
  glDeleteBuffers(1, &m.lineVbo);
  glDeleteVertexArrays(1, &m.lineVao);
  glDeleteBuffers(1, &m.cornerVbo);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteVertexArrays(1, &m.particleVao);
  glDeleteBuffers(1, &m.coverVbo);
  glDeleteVertexArrays(1, &m.coverVao);
}

void Renderer3D::setCovered(std::span<const Rect> pixels) { impl_->covered.assign(pixels.begin(), pixels.end()); }

void Renderer3D::setFlushEvery(int triangles) { impl_->flushEvery = std::max(triangles, 0); }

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
  m.shadows.clear();
  m.bones.clear();
  m.lineVertices.clear();
  float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
  m.viewProj = camera.viewProjection(aspect);
  m.fog = environment.fog.enabled ? 1 : 0;

  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  m.target = static_cast<unsigned>(target);
  glViewport(0, 0, std::max(viewport.width, 0), std::max(viewport.height, 0));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Colour sky = veiled(environment.sky, m.veil());
  glClearColor(sky.r, sky.g, sky.b, sky.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer3D::drawMesh(const Mesh& mesh, const glm::mat4& model, Colour colour, const Surface& surface,
                          float radius) {
  queueMesh(mesh, model, colour, surface, radius);
}

void Renderer3D::drawSkinned(const Mesh& mesh, const glm::mat4& model, std::span<const glm::mat4> bones, Colour colour,
                             float radius) {
  Impl& m = *impl_;
  if (!m.inFrame || !mesh.valid()) return;
  const auto first = static_cast<int>(m.bones.size());
  for (int i = 0; i < kBonesPerMesh; ++i)
    m.bones.push_back(i < static_cast<int>(bones.size()) ? bones[static_cast<std::size_t>(i)] : glm::mat4(1.0f));
  queueMesh(mesh, model, colour, {}, radius);
  std::vector<MeshDraw>& queue = colour.a < 1.0f ? m.transparent : m.opaque;
  queue.back().bones = first;
}

void Renderer3D::drawShadow(glm::vec3 centre, float radius) {
  Impl& m = *impl_;
  if (!m.inFrame || radius <= 0.0f) return;
  m.shadows.emplace_back(centre, radius * 2.0f);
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
  const int kind = static_cast<int>(shape);
  if (m.coarse[kind].valid() && m.viewport.height > 0) {
    // The sphere's radius on screen, at its centre's depth along the view.
    const float depth = glm::dot(glm::vec3(model[3]) - m.camera.position, m.camera.forward());
    const float halfHeight = std::tan(glm::radians(m.camera.verticalFovDegrees) * 0.5f);
    const float pixels =
        depth > radius ? roundRadius(shape, model) / (depth * halfHeight) * (0.5f * m.viewport.height) : 1e9f;
    if (pixels < kCoarseBelowPixels) {
      mesh = &m.coarse[kind];
      ++m.stats.coarse;
    } else if (pixels < kMediumBelowPixels) {
      mesh = &m.medium[kind];
      ++m.stats.medium;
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
  std::vector<std::array<glm::vec3, 2>>& edges = m.lineEdges;
  edges.clear();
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
    const Colour c = veiled(colour, m.veil());
    for (const glm::vec3& p : {a[0], a[1], b[1], a[0], b[1], b[0]}) m.lineVertices.push_back({p, c});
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
  // walls (whose far side is far away) come last; then the sky behind all.
  std::sort(m.opaque.begin(), m.opaque.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.farthest < b.farthest; });
  m.drawOpaque();

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  m.flushShadows();
  glDepthMask(GL_TRUE);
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
