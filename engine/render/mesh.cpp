/*
 * Holds geometry on the CPU and hands out a device copy on demand. The array setters replace their
 * array and mark the mesh dirty; Buffer then uploads at most once per change and keeps the outcome
 * in valid_. Arrays may disagree in length between setter calls, because they are checked against
 * each other only at upload.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::FromSprite(const Sprite& sprite) {
  auto mesh = std::make_shared<Mesh>("sprite " + sprite.texture()->Name());
  const Vec2 mn = sprite.LocalMin(), mx = sprite.LocalMax();
  const Rect r = sprite.rect();
  const float tw = static_cast<float>(sprite.texture()->Width()),
              th = static_cast<float>(sprite.texture()->Height());
  mesh->SetVertices({{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mx.x, mx.y, 0}, {mn.x, mx.y, 0}});
  // Same corner order as the vertices, scaled by the texture size: a rectangle with x 32 and width
  // 32 in a texture 128 pixels wide spans u 0.25 to 0.5.
  mesh->SetUVs({{r.x / tw, r.y / th},
                {r.xMax() / tw, r.y / th},
                {r.xMax() / tw, r.yMax() / th},
                {r.x / tw, r.yMax() / th}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = Bounds{};
  Touch();
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  Touch();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  triangles_ = std::move(triangles);
  RecalculateBounds();
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starts from a real vertex, since starting from zero would stretch the box to the origin.
  Vec3 mn = vertices_.front(), mx = vertices_.front();
  for (const Vec3& v : vertices_) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
  bounds_.SetMinMax(mn, mx);
}

const MeshBuffer* Mesh::Buffer() {
  if (dirty_) {
    // Cleared before the attempt, so a bad mesh logs its error once and not at every draw.
    dirty_ = false;
    valid_ = false;
    std::vector<uint32_t> indices;
    indices.reserve(triangles_.size());
    bool negative = false;
    for (int i : triangles_) {
      negative = negative || i < 0;
      // The clamp only keeps the cast meaningful; one negative index stops the whole upload below.
      indices.push_back(static_cast<uint32_t>(std::max(i, 0)));
    }
    if (negative) {
      Log::Error("Mesh " + name_ + " not uploaded: a triangle index is negative");
      buffer_.Clear();
    } else {
      valid_ = buffer_.Upload(vertices_, uv_, colors_, indices, name_);
    }
  }
  // With no triangles Upload can succeed and still hold nothing, hence both tests.
  return valid_ && !buffer_.Empty() ? &buffer_ : nullptr;
}

}  // namespace engine
