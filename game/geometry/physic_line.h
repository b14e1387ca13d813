#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "game/geometry/clip_bounds.h"
#include "game/geometry/clipper_adapter.h"
#include "game/geometry/outline_mesh.h"

// The eraser stroke's outline as the eraser controller drives it: build, then read.
class IPhysicLine {
 public:
  virtual ~IPhysicLine() = default;

  // Outline around a single touch point, in world units.
  virtual void BuildPoint(engine::Vec2 center) = 0;
  // Outline of a move; short moves are accumulated and leave the outline as it was.
  virtual void BuildLine(engine::Vec2 start, engine::Vec2 end) = 0;
  virtual ClipBounds GetBounds() const = 0;
  // The current outline. Every build makes new arrays, so an array once returned never changes.
  virtual std::shared_ptr<const std::vector<PolygonCut::Point64>> GetVertices() const = 0;
  virtual std::shared_ptr<const std::vector<engine::Vec3>> GetDefaultVertices() const = 0;
  // Rebuilds the outline mesh; always the same mesh object.
  virtual const OutlineMesh& GetMesh() = 0;
  virtual bool CheckBlockOverlapping(engine::Vec2 p, float size) const = 0;
};
