/*
 * Projects a mesh onto the view plane, fills its triangles into colour and depth grids finer than
 * the picture, and averages the colours down to 8-bit pixels. The order matters: posed positions
 * give the bounds, the bounds give the scale, and the scale drives the projection used for
 * filling. Alpha in the colour grid marks covered samples, and both the outline and the final
 * averaging rely on it.
 */
#include "models/ModelPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace models {

namespace {

constexpr int kSamples = 2;  // per pixel along each axis

struct Projected {
  glm::vec3 p;  // screen x, y (pixels of the sampled picture), depth
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies. With a (0,0), b (4,0) and p (1,3) it gives 12.
float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

eng::ui::Picture paintModel(const eng::ModelMesh& mesh, const PaintView& view, const eng::BoneMatrices* bones) {
  const int w = std::max(view.width, 1) * kSamples;
  const int h = std::max(view.height, 1) * kSamples;
  const glm::vec3 f = glm::normalize(view.forward);
  // Takes out the part of up that runs along the view, so a tilted up still gives perpendicular
  // axes; when almost nothing is left of it, Z stands in.
  glm::vec3 u = view.up - glm::dot(view.up, f) * f;
  u = glm::length(u) > 1e-5f ? glm::normalize(u) : glm::vec3(0, 0, 1);
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  const glm::vec3 toLight = -glm::normalize(view.light);

  // Every vertex where it is posed, and its normal.
  std::vector<glm::vec3> positions(mesh.vertices.size()), normals(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const eng::ModelVertex& v = mesh.vertices[i];
    if (bones) {
      // Adding a half before truncating rounds the index (2.9 becomes 3), and the clamp keeps it
      // inside the matrix array.
      const auto bone = static_cast<std::size_t>(std::clamp(static_cast<int>(v.bone + 0.5f), 0, eng::kBoneCount - 1));
      const glm::mat4& m = (*bones)[bone];
      positions[i] = glm::vec3(m * glm::vec4(v.position, 1.0f));
      normals[i] = glm::normalize(glm::mat3(m) * v.normal);
    } else {
      positions[i] = v.position;
      normals[i] = v.normal;
    }
  }

  // Fit what is to be seen into the picture, the same scale both ways.
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  auto extend = [&](glm::vec3 p) {
    const glm::vec2 s(glm::dot(p, r), glm::dot(p, u));
    low = glm::min(low, s);
    high = glm::max(high, s);
  };
  if (view.fitBox) {
    for (int c = 0; c < 8; ++c)
      extend({c & 1 ? view.boxHigh.x : view.boxLow.x, c & 2 ? view.boxHigh.y : view.boxLow.y,
              c & 4 ? view.boxHigh.z : view.boxLow.z});
  } else {
    for (const glm::vec3& p : positions) extend(p);
  }
  eng::ui::Picture picture;
  picture.width = view.width;
  picture.height = view.height;
  picture.rgba.assign(static_cast<std::size_t>(view.width) * view.height * 4, 0);
  // With no vertices the bounds are still inverted, and a flat extent would divide by zero below,
  // so the picture goes back fully transparent, without the background.
  if (positions.empty() || high.x <= low.x || high.y <= low.y) return picture;
  const glm::vec2 room = glm::vec2(w, h) * (1.0f - 2.0f * view.margin);
  const float scale = std::min(room.x / (high.x - low.x), room.y / (high.y - low.y));
  const glm::vec2 centre = (low + high) * 0.5f;
  auto project = [&](glm::vec3 p) {
    const glm::vec2 s = (glm::vec2(glm::dot(p, r), glm::dot(p, u)) - centre) * scale;
    // Rows count downwards, so the up component is subtracted. Depth grows along the view, so
    // smaller is nearer.
    return glm::vec3(w * 0.5f + s.x, h * 0.5f - s.y, glm::dot(p, f));
  };

  std::vector<glm::vec4> colour(static_cast<std::size_t>(w) * h, glm::vec4(0.0f));
  std::vector<float> depth(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::max());
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    if (t / 3 < mesh.detail.size() && !eng::drawnAt(mesh.detail[t / 3], 0)) continue;  // a far stand-in
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    // The first vertex gives the normal and the colour for the whole triangle, which keeps it
    // flat; hiding goes by this normal, not by the winding.
    const glm::vec3 n = normals[ia];
    if (glm::dot(n, f) > 0.0f) continue;  // faces away
    const glm::vec3 a = project(positions[ia]), b = project(positions[ib]), c = project(positions[ic]);
    const float area = edge(a, b, c);
    if (std::abs(area) < 1e-6f) continue;
    const auto& rgba = mesh.vertices[ia].colour;
    // Light runs from ambient to 1: at ambient 0.45 and a cosine of 0.5 it is 0.45 + 0.55 * 0.5 =
    // 0.725.
    const float light = view.ambient + (1.0f - view.ambient) * std::max(0.0f, glm::dot(n, toLight));
    const glm::vec4 shaded(glm::vec3(rgba[0], rgba[1], rgba[2]) / 255.0f * light, 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // Each weight is the share of the corner it is named after. Dividing by the signed area
        // makes all three positive inside for either winding, and they add up to 1.
        const float wa = edge(b, c, p) / area, wb = edge(c, a, p) / area, wc = edge(a, b, p) / area;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const std::size_t at = static_cast<std::size_t>(y) * w + x;
        if (z >= depth[at]) continue;
        depth[at] = z;
        colour[at] = shaded;
      }
    }
  }

  // The outline: empty samples near a covered one (a square reach, found
  // along the rows and then along the columns).
  if (view.outline > 0.0f) {
    // Picture pixels become samples, so an outline of 2.0 reaches 4 samples; a width that rounds
    // to 0 here draws none.
    const int reach = static_cast<int>(std::lround(view.outline * kSamples));
    std::vector<std::uint8_t> covered(colour.size()), near(colour.size());
    for (std::size_t i = 0; i < colour.size(); ++i) covered[i] = colour[i].a > 0.0f;
    std::vector<std::uint8_t> rows(colour.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int dx = std::max(0, x - reach); dx <= std::min(w - 1, x + reach) && !any; ++dx)
          any = covered[static_cast<std::size_t>(y) * w + dx];
        rows[static_cast<std::size_t>(y) * w + x] = any;
      }
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        bool any = false;
        for (int dy = std::max(0, y - reach); dy <= std::min(h - 1, y + reach) && !any; ++dy)
          any = rows[static_cast<std::size_t>(dy) * w + x];
        near[static_cast<std::size_t>(y) * w + x] = any;
      }
    for (std::size_t i = 0; i < colour.size(); ++i)
      if (!covered[i] && near[i]) colour[i] = view.outlineColour;
  }

  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          glm::vec4 c = colour[static_cast<std::size_t>(y * kSamples + sy) * w + x * kSamples + sx];
          if (c.a <= 0.0f) c = view.background;
          // Weighting by alpha keeps empty samples from darkening the rim: one covered sample of
          // red 0.8 among three transparent ones averages to red 0.2 and alpha 0.25, and the
          // division below brings red back to 0.8, stored with alpha 64.
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
      std::uint8_t* px = &picture.rgba[(static_cast<std::size_t>(y) * view.width + x) * 4];
      px[0] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.r, 0.0f, 1.0f) * 255.0f));
      px[1] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.g, 0.0f, 1.0f) * 255.0f));
      px[2] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.b, 0.0f, 1.0f) * 255.0f));
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return picture;
}

}  // namespace models
