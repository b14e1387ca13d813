/*
 * Checks the box's size and supplies its four corners as the outline the base class cuts into
 * convex pieces.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 value) {
  if (!IsFinite(value)) {
    Log::Error(Describe() + ": size must be finite; kept the old one");
    return;
  }
  value = {std::fabs(value.x), std::fabs(value.y)};
  if (size_ == value) return;
  size_ = value;
  MarkGeometryDirty();
}

void BoxCollider2D::GetLocalOutline(PolygonPaths& out) const {
  Vec2 h = size_ * 0.5f, o = offset();
  // Size (2, 4) at offset (1, 0) gives (0, -2), (2, -2), (2, 2), (0, 2), counter-clockwise.
  out.push_back(
      {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

}  // namespace engine
