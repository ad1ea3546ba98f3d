#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Visuals.h"
#include "render/MeshData.h"

namespace render {

// A mesh uploaded to the GPU: vertex array, vertex buffer and index buffer,
// owned by one object.
// The colour attribute of meshes that have none: set once for the context,
// so that vertex colours multiply into everything drawn without changing it.
void setVertexColourDefault();

// Lets a faceted model's triangles share corners: a triangle drawn flat
// takes its colour from its last corner only, so each of its other two may
// be any vertex at the same place with the same texture coordinate and bone.
// Keeps every triangle, its order and its winding (the index count does not
// change, so ranges of the indices stay valid); leaves out the vertices no
// longer used. A software renderer shades each vertex, so this halves its
// vertex work on the game's models. Only for meshes whose every triangle's
// corners share normal, colour and bone (Mesh::faceted).
void shareFacetCorners(std::vector<eng::ModelVertex>& vertices, std::vector<std::uint32_t>& indices);

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(const MeshData& data);
  // A model's mesh: besides position, normal and uv, a colour per vertex
  // (attribute 3, RGBA bytes) and the bone it follows (attribute 4). Meshes
  // without them read the colour white (see kVertexColourDefault).
  explicit Mesh(const eng::ModelMesh& model);
  ~Mesh();
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  bool valid() const { return vao_ != 0 && indexCount_ > 0; }
  int indexCount() const { return indexCount_; }
  // Every triangle's corners share one normal, colour and bone: its lit
  // colour is the same all over, so it need not be blended across it.
  bool faceted() const { return faceted_; }
  // Which upload made the buffers this mesh draws from: never the same for
  // two uploads, whatever the objects' or the buffers' names (both are
  // reused once freed); 0 for a mesh with none.
  std::uint64_t upload() const { return upload_; }
  std::size_t firstIndex() const { return firstIndex_; }
  void bindAndDraw() const;

  // A model's mesh at a level of detail (see eng::Detail): the same buffers,
  // drawing only that level's triangles (this mesh itself when the model has
  // no coarser levels). Valid while this mesh lives.
  const Mesh& level(int level) const;

 private:
  void release();
  void upload(const void* vertices, std::size_t vertexBytes, const std::vector<std::uint32_t>& indices);
  // A view of `count` indices of this mesh's from `first`, owning nothing.
  Mesh view(std::size_t first, std::size_t count) const;

  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexCount_ = 0;
  bool faceted_ = false;
  std::uint64_t upload_ = 0;
  std::size_t firstIndex_ = 0;
  bool owner_ = true;
  std::vector<Mesh> levels_;  // views, one per level, when the model has levels
};

}  // namespace render
