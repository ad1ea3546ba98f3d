#include "render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>
#include <utility>

#include "render/Gl.h"

namespace render {

namespace {

// Whether each triangle's corners agree in what `same` compares.
template <typename Vertex, typename Same>
bool eachTriangleAlike(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, Same same) {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex& a = vertices[indices[i]];
    if (!same(a, vertices[indices[i + 1]]) || !same(a, vertices[indices[i + 2]])) return false;
  }
  return true;
}

}  // namespace

void setVertexColourDefault() { glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f); }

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
}

Mesh::Mesh(const eng::ModelMesh& model) {
  if (model.vertices.empty() || model.indices.empty()) return;
  upload(model.vertices.data(), model.vertices.size() * sizeof(eng::ModelVertex), model.indices);
  using V = eng::ModelVertex;
  const auto stride = static_cast<GLsizei>(sizeof(V));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, colour)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, bone)));
  glBindVertexArray(0);
  faceted_ = eachTriangleAlike(model.vertices, model.indices, [](const V& a, const V& b) {
    return a.normal == b.normal && a.colour == b.colour && a.bone == b.bone;
  });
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

Mesh::Mesh(Mesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0u)),
      vbo_(std::exchange(other.vbo_, 0u)),
      ibo_(std::exchange(other.ibo_, 0u)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      faceted_(std::exchange(other.faceted_, false)) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this != &other) {
    release();
    vao_ = std::exchange(other.vao_, 0u);
    vbo_ = std::exchange(other.vbo_, 0u);
    ibo_ = std::exchange(other.ibo_, 0u);
    indexCount_ = std::exchange(other.indexCount_, 0);
    faceted_ = std::exchange(other.faceted_, false);
  }
  return *this;
}

void Mesh::release() {
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
  faceted_ = false;
}

void Mesh::bindAndDraw() const {
  if (!valid()) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace render
