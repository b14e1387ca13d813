#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

// A triangulated planar mesh of a collider's shape.
struct ColliderMesh {
  std::vector<Vec3> vertices;  // z = 0
  std::vector<int> triangles;  // three indices per triangle, counter-clockwise
};

// Merges the colliders marked usedByComposite on its object and below it (those that belong to
// the same body) into one outline, and collides with that instead of them. Comes with a body:
// one is added to its object when it has none. A source counts whether or not it is enabled;
// turning usedByComposite off and on again (or any change of a source's shape) rebuilds the
// outline.
class CompositeCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "CompositeCollider2D"; }

  // The merged outline in the composite's local space.
  int pathCount() const;
  const std::vector<Vec2>& GetPath(int index) const;
  int pointCount() const;
  // Rebuilds the outline from the sources now.
  void GenerateGeometry();

  // Triangles covering the merged shape, relative to the body. With useBodyPosition the body's
  // world position is added; with useBodyRotation the vertices are turned by its rotation.
  // Nothing when the shape is empty.
  std::optional<ColliderMesh> CreateMesh(bool useBodyPosition, bool useBodyRotation) const;

 protected:
  void Awake() override;
  void GetLocalOutline(PolygonPaths& out) const override;
  void BuildLocalGeometry(ColliderGeometry& out) const override;

 private:
  friend class Collider2D;
  void SourceChanged();
  const PolygonPaths& Outline() const;

  mutable PolygonPaths outline_;
  mutable bool outlineDirty_ = true;
};

}  // namespace engine
