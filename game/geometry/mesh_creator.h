#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class CompositeCollider2D;
class Mesh;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

// Builds the shown mesh of an erasable or piece from its collider's paths, textured through a
// fixed source bounds box so a piece keeps showing the part of the picture it was cut from.
class MeshCreator {
 public:
  explicit MeshCreator(const engine::Bounds& sourceBounds) : _sourceBounds(sourceBounds) {}

  // Copies collider2D's paths into the outline collider, lets the composite triangulate them and
  // shows the result. A collider with no path hides the mesh and switches the three colliders off.
  void GenerateMesh(engine::MeshRenderer* meshRenderer, engine::MeshFilter* meshFilter,
                    engine::PolygonCollider2D* collider2D,
                    engine::PolygonCollider2D* compositePolygonCollider2D,
                    engine::CompositeCollider2D* compositeCollider2D, engine::SpriteRenderer* spriteRenderer,
                    bool overrideSourceBounds);

  // Lower-left corner of bounds maps to (0, 0), upper-right to (1, 1), measured in the local frame
  // of sTransform. Bounds or a scale with no extent give zeros and an error.
  static std::vector<engine::Vec2> calcUV(const std::vector<engine::Vec3>& vertices,
                                          const engine::SpriteRenderer* sRend,
                                          const engine::Transform& sTransform, const engine::Bounds& bounds);

  const engine::Bounds& sourceBounds() const { return _sourceBounds; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }

 private:
  engine::Bounds _sourceBounds;
  std::shared_ptr<engine::Mesh> _mesh;
  bool inited = false;
};
