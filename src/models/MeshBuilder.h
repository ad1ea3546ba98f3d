// Low-poly solids for the models: boxes, tapered blocks, prisms, domes and
// wedges, each face flat with one normal and one colour. Everything added
// goes through the builder's current placement, into its current bone, in
// its current colour; faces are wound so that they look out of their solid
// (the renderer culls by that), whatever the placement does.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Visuals.h"

namespace models {

using Rgb = glm::vec3;  // 0 to 1

inline constexpr float kPi = std::numbers::pi_v<float>;

inline Rgb rgb(const std::array<float, 3>& c) { return {c[0], c[1], c[2]}; }

// A colour a little lighter (amount > 0) or darker (< 0).
Rgb shade(Rgb colour, float amount);

class MeshBuilder {
 public:
  explicit MeshBuilder(eng::ModelMesh& mesh) : mesh_(&mesh) {}
  // A builder that keeps nothing: for what a prop's builder returns besides
  // its model (its solids).
  MeshBuilder() = default;

  void setPlacement(const glm::mat4& m) { placement_ = m; }
  const glm::mat4& placement() const { return placement_; }
  void setBone(int bone) { bone_ = static_cast<float>(bone); }
  void setColour(Rgb colour) { colour_ = colour; }
  Rgb colour() const { return colour_; }
  // Ground patterns are laid by world place: uv = (x, z) / metres of the
  // placed point. 0 turns that off (uv 0).
  void setPatternMetres(float metres) { patternMetres_ = metres; }
  // The levels of detail what is added next is drawn at (see eng::Detail).
  void setDetail(eng::Detail detail) { detail_ = detail; }
  eng::Detail detail() const { return detail_; }
  // With a ground height, faces looking down that lie at or below it (the
  // undersides of what stands on the ground) are left out: nobody sees them.
  void setGround(std::optional<float> height) { ground_ = height; }
  const std::optional<float>& ground() const { return ground_; }

  // A convex polygon (3 or more corners, in order round its edge), facing
  // away from `inside` (a point inside its solid, in the same frame).
  void polygon(const std::vector<glm::vec3>& corners, glm::vec3 inside);
  // The same facing along `outward` (a direction in the builder's frame).
  void facing(const std::vector<glm::vec3>& corners, glm::vec3 outward);

  // Faces of a box or block that are never seen (hidden against another
  // solid), left out: a set of these bits.
  static constexpr unsigned kNoBottom = 1, kNoTop = 2, kNoMinusX = 4, kNoPlusX = 8, kNoMinusZ = 16, kNoPlusZ = 32;

  void box(glm::vec3 centre, glm::vec3 size, unsigned leftOut = 0);
  // A block whose bottom is `bottom` (x, z) and top `top`, `height` tall,
  // its bottom centred on `base`, its top moved by `topShift` (x, z).
  void block(glm::vec3 base, glm::vec2 bottom, glm::vec2 top, float height, glm::vec2 topShift = {0, 0},
             unsigned leftOut = 0);
  // A prism of `sides` faces from `from` to `to`, radius r0 at `from` and r1
  // at `to` (a cone where a radius is 0).
  void prism(glm::vec3 from, glm::vec3 to, float r0, float r1, int sides, bool caps = true);
  // The cap a prism from `from` to `to` of `sides` faces has at `from`, radius `r`.
  void cap(glm::vec3 from, glm::vec3 to, float r, int sides);
  // A half-sphere of `sides` round and `rings` high, flattened to `height`,
  // on its flat side at `base`; open underneath.
  void dome(glm::vec3 base, float radius, float height, int sides, int rings);
  // A roof or ramp: a triangular prism along X, `size.x` long, `size.z`
  // deep, its ridge `size.y` above its base centre `base`.
  void wedge(glm::vec3 base, glm::vec3 size);
  // A flat disc facing up (a shadow, a pond), `sides` corners.
  void disc(glm::vec3 centre, float radiusX, float radiusZ, int sides);


 private:
  glm::vec3 placed(glm::vec3 p) const;
  eng::ModelMesh* mesh_ = nullptr;
  glm::mat4 placement_{1.0f};
  float bone_ = 0.0f;
  Rgb colour_{0.7f};
  float patternMetres_ = 0.0f;
  eng::Detail detail_ = eng::Detail::All;
  std::optional<float> ground_;
};

// Adds under one level of detail, then goes back to the builder's own.
template <class Add>
void atDetail(MeshBuilder& b, eng::Detail detail, Add add) {
  const eng::Detail keep = b.detail();
  b.setDetail(detail);
  add();
  b.setDetail(keep);
}

// A prop's builder standing on the ground: while it lives, the undersides
// lying on the ground under the builder's placement are left out.
class OnGround {
 public:
  explicit OnGround(MeshBuilder& b) : b_(b), keep_(b.ground()) { b.setGround(b.placement()[3].y); }
  ~OnGround() { b_.setGround(keep_); }
  OnGround(const OnGround&) = delete;
  OnGround& operator=(const OnGround&) = delete;

 private:
  MeshBuilder& b_;
  std::optional<float> keep_;
};

}  // namespace models
