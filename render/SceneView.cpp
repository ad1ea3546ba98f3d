/*
 * Walks the engine's objects once per frame and queues what may be visible on a Renderer3D. The
 * draw call takes the camera and environment from the engine, builds a Frustum from the same view
 * the renderer gets, then queues shapes, models, figures, particles and lines in turn between
 * beginFrame and endFrame. Patterns are painted on the CPU from hashed noise, and they and the
 * models' GPU meshes are cached by the view. The renderer needs what was queued to live until
 * endFrame, so the caches must not drop an entry in use during a frame.
 */
#include "render/SceneView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace render {

namespace {

// How many metres one repeat of a surface pattern covers.
constexpr float kPatternMetres = 4.0f;

// Hashes x to a repeatable number from 0 up to but not including 1. The shift leaves 24 bits,
// which a float holds exactly, so the largest result is (2^24 - 1) / 2^24 and rounding cannot lift
// it to 1.
float unit(std::uint32_t x) { return static_cast<float>(eng::mix32(x) >> 8) / static_cast<float>(1u << 24); }

// Value noise that repeats every `period` lattice cells, so the tile is seamless.
float tiledNoise(float u, float v, int period, std::uint32_t seed) {
  const float x = u * period;
  const float y = v * period;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  // The value at a lattice point, with its indices wrapped into 0..period-1. With period 4, column
  // 4 reads column 0, so the right edge blends towards the left edge's values and the tile joins
  // up. The second modulo brings negative indices into range too.
  auto at = [&](int i, int j) {
    const auto wi = static_cast<std::uint32_t>(((i % period) + period) % period);
    const auto wj = static_cast<std::uint32_t>(((j % period) + period) % period);
    return unit(seed ^ (wi * 73856093u) ^ (wj * 19349663u));
  };
  // Smoothstep weights: their slope is zero at both ends of a cell, so the lattice does not show
  // as creases. A quarter of the way across, 0.25 becomes 0.15625.
  const float sx = fx * fx * (3 - 2 * fx);
  const float sy = fy * fy * (3 - 2 * fy);
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Blends from dark to light by three octaves of noise. Their weights add up to 1, so n stays
// within 0..1 and the channels within 0..255 as long as both colours are within 0..1; the casts to
// bytes rely on that. At size 64 the lattice cells are 16, 8 and 2 pixels wide.
PixelImage noisePattern(int size, glm::vec3 dark, glm::vec3 light, std::uint32_t seed) {
  PixelImage image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / size;
      const float v = static_cast<float>(y) / size;
      const float n = 0.6f * tiledNoise(u, v, 4, seed) + 0.3f * tiledNoise(u, v, 8, seed + 1) +
                      0.1f * tiledNoise(u, v, 32, seed + 2);
      const glm::vec3 c = glm::mix(dark, light, n) * 255.0f;
      image.set(x, y, {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b), 255});
    }
  }
  return image;
}

// Paints the pattern of a given name, or returns nothing for an unknown one, which pattern() then
// remembers. The differing seeds keep patterns from being recoloured copies of one another.
std::optional<PixelImage> makePattern(std::string_view name) {
  if (name == "water") return makeRipplePattern(64, {20, 60, 110, 255}, {90, 150, 210, 255});
  if (name == "grass") return noisePattern(64, {0.20f, 0.38f, 0.14f}, {0.42f, 0.62f, 0.26f}, 11);
  if (name == "snow") return noisePattern(64, {0.82f, 0.86f, 0.92f}, {1.0f, 1.0f, 1.0f}, 23);
  if (name == "sand") return noisePattern(64, {0.70f, 0.60f, 0.40f}, {0.88f, 0.80f, 0.58f}, 37);
  if (name == "rock" || name == "stone") return noisePattern(64, {0.30f, 0.30f, 0.32f}, {0.58f, 0.57f, 0.55f}, 41);
  if (name == "road" || name == "concrete") {
    return noisePattern(64, {0.28f, 0.28f, 0.30f}, {0.44f, 0.44f, 0.46f}, 53);
  }
  if (name == "wood") return noisePattern(64, {0.36f, 0.22f, 0.10f}, {0.58f, 0.40f, 0.22f}, 67);
  // Ground patterns for coloured ground: light, so that the ground's own
  // colours show through them.
  if (name == "mud") return noisePattern(64, {0.78f, 0.74f, 0.7f}, {1.0f, 0.98f, 0.95f}, 71);
  if (name == "gravel") return noisePattern(64, {0.74f, 0.74f, 0.74f}, {1.0f, 1.0f, 1.0f}, 79);
  return std::nullopt;
}

Primitive primitiveOf(eng::ShapeKind kind) {
  switch (kind) {
    case eng::ShapeKind::Box: return Primitive::Box;
    case eng::ShapeKind::Sphere: return Primitive::Sphere;
    case eng::ShapeKind::Capsule: return Primitive::Capsule;
    case eng::ShapeKind::Cylinder: return Primitive::Cylinder;
    case eng::ShapeKind::Plane: return Primitive::Plane;
  }
  // Reached only by a value outside the enumerators, which is then drawn as a box.
  return Primitive::Box;
}

// The scrolling of a shape's main pattern: the offset set under the main
// texture's usual name, else the only (or first) one set.
glm::vec2 mainOffset(const eng::Shape& shape) {
  // Must come first: the fallback below reads begin(), which an empty container does not have.
  if (shape.textureOffsets.empty()) return glm::vec2(0.0f);
  auto it = shape.textureOffsets.find("_MainTex");
  return it != shape.textureOffsets.end() ? it->second : shape.textureOffsets.begin()->second;
}

}  // namespace

// --- culling --------------------------------------------------------------------

Frustum::Frustum(const glm::mat4& m) {
  // glm stores matrices by column, so a row has to be gathered across the four columns.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Each inequality
  // becomes one plane: x >= -w is (row 3 + row 0) · p >= 0. The normals therefore point inwards,
  // and the pairs are left and right, bottom and top, near and far.
  planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    // Scaling all four components by the normal's length makes the plane equation give a distance
    // in world units, which intersectsSphere compares with a radius. A plane without a normal is
    // left as it is, to avoid dividing by zero.
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::intersectsSphere(glm::vec3 centre, float radius) const {
  // A centre up to one radius behind a plane still passes, since part of the sphere may reach
  // inside. Near the volume's corners a sphere can pass every plane and yet be out of sight, which
  // costs a needless draw but loses nothing.
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), centre) + p.w >= -radius; });
}

// The lengths of the matrix's first three columns are the world scales, and the radius is half the
// diagonal of the scaled box, so turning the shape does not change it. A box scaled to 2 x 1 x 1
// has half sizes 1, 0.5, 0.5 and a radius of about 1.22.
BoundingSphere boundsOf(eng::ShapeKind kind, const glm::mat4& world) {
  glm::vec3 half(0.5f);
  if (kind == eng::ShapeKind::Capsule || kind == eng::ShapeKind::Cylinder) half = {0.5f, 1.0f, 0.5f};
  if (kind == eng::ShapeKind::Plane) half = {0.5f, 0.0f, 0.5f};
  const glm::vec3 extent(glm::length(glm::vec3(world[0])) * half.x, glm::length(glm::vec3(world[1])) * half.y,
                         glm::length(glm::vec3(world[2])) * half.z);
  return {glm::vec3(world[3]), glm::length(extent)};
}

glm::vec3 flakePosition(const eng::ParticleEmitter& e, int index, double time) {
  const auto i = static_cast<std::uint32_t>(index);
  const glm::vec3 area = glm::max(e.area, glm::vec3(0.0f));
  // Each flake hashes three numbers of its own (3i + 1, 3i + 2, 3i + 3), so its place across the
  // area and its start height are independent and need no stored state.
  const float x = (unit(i * 3u + 1u) - 0.5f) * area.x;
  const float z = (unit(i * 3u + 2u) - 0.5f) * area.z;
  float y = 0.0f;
  if (area.y > 0.0f) {
    // Kept in double, so that a long running time does not make the fall jerky. In an area 10
    // high, a flake that has fallen 12 is 2 below the top again, at y = 5 - 2 = 3.
    const double fallen = unit(i * 3u + 3u) * area.y + time * e.fallSpeed;
    y = area.y * 0.5f - static_cast<float>(std::fmod(fallen, static_cast<double>(area.y)));
  }
  // The index shifts the phase, so neighbouring flakes do not swing in step.
  const float sway = e.sway * std::sin(static_cast<float>(time) * 0.8f + static_cast<float>(index));
  return {x + sway, y, z};
}

// --- the view ---------------------------------------------------------------------

SceneView::SceneView(LogFn log) : log_(std::move(log)) {}

eng::Camera* SceneView::activeCamera(const eng::Engine& engine) {
  eng::Camera* best = nullptr;
  for (eng::Camera* c : engine.findObjectsOfType<eng::Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    // The strict comparison keeps the earlier camera when depths are equal.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Camera SceneView::viewFrom(const eng::Camera& camera) {
  Camera view;
  view.position = camera.transform().position();
  view.rotation = camera.transform().rotation();
  view.verticalFovDegrees = camera.fieldOfView;
  view.nearClip = camera.nearClip;
  view.farClip = camera.farClip;
  return view;
}

// The ambient light, the light's colour and the veil keep Environment's defaults here; draw() sets
// the veil afterwards.
Environment SceneView::environmentOf(const eng::RenderSettings& s) {
  Environment env;
  env.sky = s.skyColor;
  env.zenith = s.zenith;
  env.sun = s.sunColor;
  env.light.direction = s.light;
  env.fog.enabled = s.fog;
  env.fog.colour = s.fogColor;
  env.fog.start = s.fogStart;
  env.fog.end = s.fogEnd;
  return env;
}

const Texture* SceneView::pattern(const std::string& name) {
  if (auto it = patterns_.find(name); it != patterns_.end()) return &it->second;
  if (unknownPatterns_.contains(name)) return nullptr;
  std::optional<PixelImage> image = makePattern(name);
  if (!image) {
    // Remembered so that later frames neither try the name again nor log it again.
    unknownPatterns_.insert(name);
    if (log_) log_("No surface pattern called \"" + name + "\": drawn in its colour only");
    return nullptr;
  }
  // A std::map does not move its elements when others are added, so the pointer returned stays
  // good while later names are loaded.
  return &patterns_.emplace(name, Texture(*image)).first->second;
}

void SceneView::draw(eng::Engine& engine, Renderer3D& renderer, Size viewport, Colour veil) {
  stats_ = {};
  Environment env = environmentOf(engine.renderSettings());
  env.veil = veil;
  eng::Camera* camera = activeCamera(engine);
  if (!camera) {
    // Nothing to look through: the sky colour alone.
    renderer.beginFrame(Camera{}, env, viewport);
    renderer.endFrame();
    return;
  }
  stats_.camera = true;
  const Camera view = viewFrom(*camera);
  // A viewport of no height, as a minimised window may have, would divide by zero; it gets a
  // square aspect instead.
  const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
  const Frustum frustum(view.viewProjection(aspect));
  renderer.beginFrame(view, env, viewport);

  engine.findObjectsOfType(shapes_);
  for (eng::Shape* shape : shapes_) {
    if (!shape->isActiveAndEnabled()) continue;
    const glm::mat4 world = shape->transform().worldMatrix();
    const BoundingSphere bounds = boundsOf(shape->kind, world);
    if (!frustum.intersectsSphere(bounds.centre, bounds.radius)) {
      ++stats_.culled;
      continue;
    }
    Surface surface;
    surface.lit = !shape->unlit;
    if (!shape->texture.empty()) {
      surface.texture = pattern(shape->texture);
      if (surface.texture) {
        const glm::vec2 size(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
        // One repeat per kPatternMetres along the shape's x and z axes: 40 by 20 metres gives 10
        // by 5 repeats. The lower bound of 1 keeps a smaller shape from showing just a corner of
        // the pattern. The y scale plays no part.
        surface.uvScale = glm::max(size / kPatternMetres, glm::vec2(1.0f));
        surface.uvOffset = mainOffset(*shape);
      }
    }
    renderer.drawPrimitive(primitiveOf(shape->kind), world, shape->color, surface);
    ++stats_.shapes;
  }

  Eye eye;
  eye.position = view.position;
  // At one metre the view is 2 * tan(fov / 2) metres high: with 90 degrees and 720 pixels that is
  // 2 metres, so 360 pixels a metre. The clamp keeps the tangent away from zero and from its pole
  // at 90 degrees.
  eye.pixelsAtOneMetre = static_cast<float>(viewport.height) /
                         (2.0f * std::tan(glm::radians(std::clamp(view.verticalFovDegrees, 1.0f, 179.0f)) * 0.5f));
  drawModels(engine, renderer, frustum, eye);

  const double time = engine.time().time;
  engine.findObjectsOfType(emitters_);
  for (eng::ParticleEmitter* emitter : emitters_) {
    if (!emitter->isActiveAndEnabled() || emitter->count <= 0) continue;
    const glm::vec3 centre = emitter->transform().position();
    const float radius = glm::length(emitter->area) * 0.5f;
    if (!frustum.intersectsSphere(centre, radius)) continue;
    // Smoke swells and thins as it rises: drawn in bands by height, each of
    // its own size and strength.
    const bool banded = emitter->thinning || emitter->growth != 1.0f;
    const int bands = banded ? 4 : 1;
    for (int band = 0; band < bands; ++band) {
      flakes_.clear();
      // The middle of the band as a share of the height: 0.125, 0.375, 0.625 and 0.875 for four
      // bands. With growth 3 the lowest dots are 1.25 times the base size and the highest 2.75
      // times. An unbanded emitter uses neither growth nor thinning, so its share has no effect.
      const float share = (static_cast<float>(band) + 0.5f) / static_cast<float>(bands);
      // Every band goes over all the flakes again. Their positions depend only on index and time,
      // so each flake falls into the same single band on every pass.
      for (int i = 0; i < emitter->count; ++i) {
        const glm::vec3 p = flakePosition(*emitter, i, time);
        // Maps the height from -area.y / 2..area.y / 2 to 0..1. The cap matters at the very top:
        // 0.999 * 4 truncates to band 3, while 1 would give band 4, which is never drawn.
        const float up = emitter->area.y > 0 ? std::clamp(p.y / emitter->area.y + 0.5f, 0.0f, 0.999f) : 0.0f;
        if (banded && static_cast<int>(up * static_cast<float>(bands)) != band) continue;
        const float size = emitter->size * (1.0f + (emitter->growth - 1.0f) * (banded ? share : 0.0f));
        flakes_.emplace_back(centre + p, size);
      }
      Colour colour = emitter->color;
      if (emitter->thinning) colour.a *= 1.0f - share * 0.85f;
      renderer.drawParticles(flakes_, colour);
    }
    stats_.particles += emitter->count;
  }

  engine.findObjectsOfType(lines_);
  for (eng::LineRenderer* line : lines_) {
    // A ribbon needs two points. Lines skip the frustum test and so never count as culled.
    if (!line->isActiveAndEnabled() || line->points.size() < 2) continue;
    renderer.drawLine(line->points, line->width, line->color);
    ++stats_.lines;
  }
  renderer.endFrame();
}

const Mesh& SceneView::gpuMesh(const eng::ModelRef& model) {
  auto it = meshes_.find(model.get());
  // The map is keyed by address, and a new model can be made where a freed one was. The weak
  // pointer tells them apart: once the old model is gone, lock() gives null and the stale mesh is
  // not reused.
  if (it != meshes_.end() && it->second.model.lock() == model) return it->second.mesh;
  if (it != meshes_.end()) meshes_.erase(it);  // a model gone, another made where it was
  // New models come when a level starts: let go of those no longer shown.
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.model.expired(); });
  return meshes_.emplace(model.get(), Uploaded{model, Mesh(*model)}).first->second.mesh;
}

const Mesh& SceneView::atDetail(const Mesh& mesh, float distance, const Eye& eye) {
  // The floor on the distance avoids a division by zero when the eye is inside the model's box,
  // where callers pass 0. At 600 pixels a metre from one metre away, a model 30 metres off is
  // judged at 20.
  const int level = eng::detailLevel(eye.pixelsAtOneMetre / std::max(distance, 1e-3f));
  const Mesh& drawn = mesh.level(level);
  ++stats_.atLevel[static_cast<std::size_t>(level)];
  stats_.triangles += drawn.indexCount() / 3;
  return drawn;
}

void SceneView::drawModels(eng::Engine& engine, Renderer3D& renderer, const Frustum& frustum, const Eye& eye) {
  engine.findObjectsOfType(models_);
  for (eng::MeshShape* shape : models_) {
    if (!shape->isActiveAndEnabled() || !shape->mesh || shape->mesh->vertices.empty()) continue;
    const glm::mat4 world = shape->transform().worldMatrix();
    const glm::vec3 middle = (shape->mesh->low + shape->mesh->high) * 0.5f;
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    const glm::vec3 centre(world * glm::vec4(middle, 1.0f));
    // The largest axis scale is applied to the whole half diagonal, so an unevenly scaled model
    // gets a sphere that is too big rather than too small.
    const float radius = glm::length(shape->mesh->high - middle) * scale;
    if (!frustum.intersectsSphere(centre, radius)) {
      ++stats_.culled;
      continue;
    }
    Surface surface;
    if (!shape->texture.empty()) {
      surface.texture = pattern(shape->texture);
      surface.uvOffset = shape->textureOffset;
    }
    // The distance to the nearest point of the model's box, as the world sees it.
    const glm::vec3 half = (shape->mesh->high - shape->mesh->low) * 0.5f;
    // Half the size of the world-aligned box round the turned model: with half sizes 1, 1, 3 and a
    // quarter turn about y, the reach along x is 3.
    const glm::vec3 reach = glm::abs(glm::vec3(world[0])) * half.x + glm::abs(glm::vec3(world[1])) * half.y +
                            glm::abs(glm::vec3(world[2])) * half.z;
    // The gap on each axis, or 0 where the eye is within the reach. An eye 10 metres from the
    // centre along x, with a reach of 3, is 7 metres away.
    const float distance = glm::length(glm::max(glm::abs(eye.position - centre) - reach, glm::vec3(0.0f)));
    // drawMesh wants a sphere round the mesh's origin, but this radius is round the box's middle,
    // so the offset between them is added: radius 2 with the middle 1 metre off the origin gives
    // 3.
    renderer.drawMesh(atDetail(gpuMesh(shape->mesh), distance, eye), world, shape->tint, surface,
                      radius + glm::length(centre - glm::vec3(world[3])));
    if (shape->shadowRadius > 0.0f) {
      const glm::vec3 at(world[3]);
      renderer.drawShadow({at.x, 0.04f, at.z}, shape->shadowRadius);
    }
    ++stats_.models;
  }

  engine.findObjectsOfType(figures_);
  for (eng::Figure* figure : figures_) {
    if (!figure->isActiveAndEnabled() || !figure->mesh) continue;
    const glm::vec3 at = figure->transform().position();
    constexpr float kReach = 1.4f;  // a body and its weapon round its middle, in any pose
    if (!frustum.intersectsSphere(at + glm::vec3(0, 0.9f, 0), kReach)) {
      ++stats_.culled;
      continue;
    }
    figure->worldBones(bones_);
    // Drawn from where it stands (the draw order goes by that), its bones from there.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), at);
    // Taking the position out of the bones and putting it in the model matrix leaves the drawn
    // result unchanged, since place * back is the identity. From here on bones_ is relative to the
    // figure, which is why the hips below have `at` added again.
    const glm::mat4 back = glm::translate(glm::mat4(1.0f), -at);
    for (glm::mat4& b : bones_) b = back * b;
    const float distance = std::max(glm::length(eye.position - (at + glm::vec3(0, 0.9f, 0))) - kReach, 0.0f);
    renderer.drawSkinned(atDetail(gpuMesh(figure->mesh), distance, eye), place, bones_, figure->tint, kReach);
    if (figure->shadowRadius > 0.0f) {
      // Under the hips, wherever the body lies.
      const glm::vec3 hips = at + glm::vec3(bones_[static_cast<std::size_t>(eng::boneIndex(eng::Bone::Hips))][3]);
      // The height comes from the figure's own position, so the shadow follows it onto raised
      // ground, unlike a model's, which stays at a fixed height.
      renderer.drawShadow({hips.x, at.y + 0.04f, hips.z}, figure->shadowRadius);
    }
    ++stats_.figures;
  }
}

}  // namespace render
