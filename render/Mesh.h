#pragma once

#include "render/MeshData.h"

namespace render {

// A mesh uploaded to the GPU: vertex array, vertex buffer and index buffer,
// owned by one object.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(const MeshData& data);
  ~Mesh();
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  bool valid() const { return vao_ != 0 && indexCount_ > 0; }
  int indexCount() const { return indexCount_; }
  void bindAndDraw() const;

 private:
  void release();

  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace render
