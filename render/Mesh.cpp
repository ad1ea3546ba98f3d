/*
 * Puts triangle meshes into OpenGL buffers and draws them whole or by a range of their indices.
 * Each constructor uploads its data, describes the vertex layout while the vertex array is still
 * bound, and notes whether the triangles are flat. Flat models have their vertices thinned first,
 * and models with levels of detail get views that share the same buffers. One object owns the GL
 * names: moving hands them on, and views never delete them. Uploading, drawing and deleting need a
 * current GL context.
 */
#include "render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <utility>

#include "render/Gl.h"

namespace render {

namespace {

// Whether each triangle's corners agree in what `same` compares.
template <typename Vertex, typename Same>
bool eachTriangleAlike(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, Same same) {
  // An incomplete last triangle is ignored, and a list with no full triangle counts as alike.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex& a = vertices[indices[i]];
    if (!same(a, vertices[indices[i + 1]]) || !same(a, vertices[indices[i + 2]])) return false;
  }
  return true;
}

// Where a corner lies and what it samples: what the corners a flat
// triangle does not take its colour from must keep.
struct Place {
  glm::vec3 position;
  glm::vec2 uv;
  float bone;
  bool operator==(const Place&) const = default;
};

// FNV-1a mixing over the bit patterns of the six floats, one 32-bit word at a time.
struct PlaceHash {
  std::size_t operator()(const Place& p) const {
    std::uint64_t h = 14695981039346656037ull;
    for (const float f : {p.position.x, p.position.y, p.position.z, p.uv.x, p.uv.y, p.bone}) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

// Works in three passes: record the last corners, redirect the other two, then compact. Two
// triangles of a square, A B C and A C D, stored as vertices 0 to 5, first record C as 2 and D as
// 5. Redirecting gives 0 1 2, 0 2 5, and compacting gives 0 1 2, 0 2 3 with four vertices left.
void shareFacetCorners(std::vector<eng::ModelVertex>& vertices, std::vector<std::uint32_t>& indices) {
  for (const std::uint32_t index : indices)
    if (index >= vertices.size()) return;  // a broken mesh is uploaded as it is
  const std::size_t corners = indices.size() - indices.size() % 3;
  // The first vertex seen at each place, last corners first, so that other
  // corners land on vertices that are kept anyway.
  std::unordered_map<Place, std::uint32_t, PlaceHash> first;
  first.reserve(vertices.size());
  // Returns the vertex already recorded at this place, or records i and returns it.
  const auto atPlace = [&](std::uint32_t i) {
    const eng::ModelVertex& v = vertices[i];
    return first.try_emplace(Place{v.position, v.uv, v.bone}, i).first->second;
  };
  // Last corners are recorded but never redirected, because each supplies its triangle's flat
  // colour.
  for (std::size_t t = 2; t < corners; t += 3) atPlace(indices[t]);
  for (std::size_t t = 0; t < corners; t += 3) {
    indices[t] = atPlace(indices[t]);
    indices[t + 1] = atPlace(indices[t + 1]);
  }
  // Only the vertices still used, in the order first used.
  constexpr std::uint32_t kUnused = 0xFFFFFFFFu;
  std::vector<std::uint32_t> moved(vertices.size(), kUnused);
  std::vector<eng::ModelVertex> kept;
  kept.reserve(corners / 2);
  // Covers indices after the last full triangle too, since every index must follow its vertex to
  // the new array.
  for (std::uint32_t& index : indices) {
    if (moved[index] == kUnused) {
      moved[index] = static_cast<std::uint32_t>(kept.size());
      kept.push_back(vertices[index]);
    }
    index = moved[index];
  }
  vertices = std::move(kept);
}

// GL uses this constant wherever a vertex array leaves attribute 3 disabled, as the MeshData
// layout does. GL's initial value is black, which would multiply colours away.
void setVertexColourDefault() { glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f); }

// Leaves the vertex array and vertex buffer bound, because the caller's attribute pointers are
// recorded against both. The index buffer is bound after the vertex array, which remembers that
// binding. Overwrites the GL names, so call it only on a mesh that holds none.
void Mesh::upload(const void* vertices, std::size_t vertexBytes, const std::vector<std::uint32_t>& indices) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<int>(indices.size());
  static std::atomic<std::uint64_t> uploads{0};
  // Shared by all meshes; incrementing first makes the first id 1 and keeps 0 for no upload.
  upload_ = ++uploads;
}

Mesh::Mesh(const eng::ModelMesh& model) {
  // The mesh stays without buffers, so valid() is false and drawing it does nothing.
  if (model.vertices.empty() || model.indices.empty()) return;
  // With levels of detail, every level's triangles one after another in one
  // index buffer (a level the same as the one before shares its range).
  std::vector<std::uint32_t> indices;
  std::vector<std::array<std::size_t, 2>> ranges;  // first, count
  if (model.hasLevels()) {
    std::vector<std::uint32_t> previous;
    for (int level = 0; level < eng::kDetailLevels; ++level) {
      std::vector<std::uint32_t> these = model.levelIndices(level);
      if (level > 0 && these == previous) {
        ranges.push_back(ranges.back());
        continue;
      }
      // Identical lists of 300 indices for levels 0 and 1, then 120 for level 2, give the ranges
      // {0, 300}, {0, 300} and {300, 120}.
      ranges.push_back({indices.size(), these.size()});
      indices.insert(indices.end(), these.begin(), these.end());
      previous = std::move(these);
    }
  }
  using V = eng::ModelVertex;
  // The comparison is exact: one triangle whose corners differ makes the whole mesh count as not
  // faceted, and its vertices are uploaded unchanged.
  faceted_ = eachTriangleAlike(model.vertices, model.indices, [](const V& a, const V& b) {
    return a.normal == b.normal && a.colour == b.colour && a.bone == b.bone;
  });
  if (ranges.empty()) indices = model.indices;
  if (faceted_) {
    std::vector<V> vertices = model.vertices;
    shareFacetCorners(vertices, indices);
    upload(vertices.data(), vertices.size() * sizeof(V), indices);
  } else {
    upload(model.vertices.data(), model.vertices.size() * sizeof(V), indices);
  }
  const auto stride = static_cast<GLsizei>(sizeof(V));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE scales the bytes from 0..255 to 0..1, so 255 reads as 1.0 in the shader.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, colour)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, bone)));
  // Unbound so that a later index buffer binding cannot replace the one this vertex array
  // remembers.
  glBindVertexArray(0);
  // Comes last because a view copies the vertex array name, upload id and faceted flag, which must
  // be set by now.
  for (const auto& [first, count] : ranges) levels_.push_back(view(first, count));
}

Mesh::Mesh(const MeshData& data) {
  if (data.vertices.empty() || data.indices.empty()) return;
  upload(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex), data.indices);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  faceted_ = eachTriangleAlike(data.vertices, data.indices,
                               [](const MeshVertex& a, const MeshVertex& b) { return a.normal == b.normal; });
}

Mesh::~Mesh() { release(); }

// Leaves the other mesh as if default-constructed, so its destructor deletes nothing. Level views
// hold GL names rather than a pointer to their mesh, so they stay right after the move.
Mesh::Mesh(Mesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0u)),
      vbo_(std::exchange(other.vbo_, 0u)),
      ibo_(std::exchange(other.ibo_, 0u)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      faceted_(std::exchange(other.faceted_, false)),
      upload_(std::exchange(other.upload_, 0)),
      firstIndex_(std::exchange(other.firstIndex_, 0)),
      owner_(std::exchange(other.owner_, true)),
      levels_(std::move(other.levels_)) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this != &other) {
    // Our own buffers go first; once the names are overwritten nothing could delete them.
    release();
    vao_ = std::exchange(other.vao_, 0u);
    vbo_ = std::exchange(other.vbo_, 0u);
    ibo_ = std::exchange(other.ibo_, 0u);
    indexCount_ = std::exchange(other.indexCount_, 0);
    faceted_ = std::exchange(other.faceted_, false);
    upload_ = std::exchange(other.upload_, 0);
    firstIndex_ = std::exchange(other.firstIndex_, 0);
    owner_ = std::exchange(other.owner_, true);
    levels_ = std::move(other.levels_);
  }
  return *this;
}

void Mesh::release() {
  // A view shares its owner's vertex array, so deleting through it would break the owner and the
  // other levels.
  if (owner_) {
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  }
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
  faceted_ = false;
  upload_ = 0;
  firstIndex_ = 0;
  owner_ = true;
  levels_.clear();
}

// The buffer names stay 0 in a view, since the vertex array already refers to both buffers. It has
// no levels of its own, so level() on a view returns the view.
Mesh Mesh::view(std::size_t first, std::size_t count) const {
  Mesh v;
  v.vao_ = vao_;
  v.indexCount_ = static_cast<int>(count);
  v.faceted_ = faceted_;
  v.upload_ = upload_;
  v.firstIndex_ = first;
  v.owner_ = false;
  return v;
}

// Out-of-range levels are clamped: with three levels, 7 gives level 2 and -1 gives level 0. A mesh
// with levels counts the indices of all its ranges as its own, so drawing one level has to go
// through here.
const Mesh& Mesh::level(int level) const {
  if (levels_.empty()) return *this;
  return levels_[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(levels_.size()) - 1))];
}

void Mesh::bindAndDraw() const {
  if (!valid()) return;
  glBindVertexArray(vao_);
  // With an index buffer bound, the last argument is a byte offset: first index 300 starts at byte
  // 1200.
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex_ * sizeof(std::uint32_t)));
}

}  // namespace render
