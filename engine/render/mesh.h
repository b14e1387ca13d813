#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_buffer.h"

namespace engine {

class Sprite;

// Geometry in an object's local space: vertices, uvs, colours and triangles (index triples).
// Setting vertices or triangles recomputes the bounds; `SetBounds` overrides them until the next
// such change. The device copy is refreshed at the next draw after any change.
class Mesh {
 public:
  explicit Mesh(std::string name = "mesh") : name_(std::move(name)) {}
  // The quad a sprite covers, around its pivot, with the uvs of its rectangle.
  static std::shared_ptr<Mesh> FromSprite(const Sprite& sprite);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Empties vertices, uvs, colours and triangles; bounds become empty.
  void Clear();

  const std::vector<Vec3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vec3> vertices);
  const std::vector<Vec2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vec2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors);
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();

  // The device copy, refreshed if needed; null when the mesh is empty or inconsistent (the error
  // is logged once per change, naming the mesh).
  const MeshBuffer* Buffer();

 private:
  void Touch() { dirty_ = true; }

  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  Bounds bounds_;
  MeshBuffer buffer_;
  bool dirty_ = true;
  bool valid_ = false;
};

}  // namespace engine
