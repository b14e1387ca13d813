#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"

namespace engine {
class PolygonCollider2D;
}

// The eraser stroke as erasables see it during Erase: read-only, valid for the current frame.
class IErasingLine {
 public:
  virtual ~IErasingLine() = default;

  // Colliders the stroke overlapped at its last update; the same list object for the whole run.
  virtual const engine::ColliderList& ContactColliders() const = 0;
  virtual engine::PolygonCollider2D* StrokeCollider() const = 0;
  // World bounds of the shown stroke mesh.
  virtual engine::Bounds PointerBounds() const = 0;
  // Start and end of the last move, world units.
  virtual engine::Vec2 StartPos() const = 0;
  virtual engine::Vec2 EndPos() const = 0;
  // The stroke outline: 20 points in world units, z = 0.
  virtual std::shared_ptr<const std::vector<engine::Vec3>> GetDefaultVertices() const = 0;
};
