#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

// Closed paths in the object's local space, filled by the even-odd rule: concave outlines, holes,
// several islands. Paths may change at any time; the next query or step sees the new shape.
// A path with a non-finite point is refused and the old one kept; degenerate parts of a path are
// left out of the simulation with an error naming the object.
class PolygonCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "PolygonCollider2D"; }

  int pathCount() const { return static_cast<int>(paths_.size()); }
  void SetPathCount(int count);
  // The path's points; empty for an index out of range.
  const std::vector<Vec2>& GetPath(int index) const;
  bool SetPath(int index, std::span<const Vec2> points);
  // Path 0.
  const std::vector<Vec2>& points() const { return GetPath(0); }
  bool SetPoints(std::span<const Vec2> points);
  const PolygonPaths& paths() const { return paths_; }
  int GetTotalPointCount() const;

  // Where a collider added to an object with a picture takes its first shape from: the render
  // layer installs a provider that writes the object's sprite outline (local space) and returns
  // true. The collider asks once, when it wakes without any path set.
  using OutlineProvider = std::function<bool(const GameObject& object, PolygonPaths& outline)>;
  static void SetOutlineProvider(OutlineProvider provider);

 protected:
  void Awake() override;
  void GetLocalOutline(PolygonPaths& out) const override;
  void BuildLocalGeometry(ColliderGeometry& out) const override;

 private:
  PolygonPaths paths_;
  bool pathsSet_ = false;
};

}  // namespace engine
