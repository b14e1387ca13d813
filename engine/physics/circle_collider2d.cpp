/*
 * Describes a circle in two ways: as an exact circle for its own shapes, and as a polygon where an
 * outline is asked for. A radius of 0 is allowed and yields no shape in either.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// Segments of the outline a composite merges in place of the circle.
constexpr int kOutlineSegments = 32;
}  // namespace

void CircleCollider2D::SetRadius(float value) {
  if (!std::isfinite(value) || value < 0) {
    Log::Error(Describe() + ": radius must be finite and not negative; kept the old one");
    return;
  }
  if (radius_ == value) return;
  radius_ = value;
  MarkGeometryDirty();
}

void CircleCollider2D::GetLocalOutline(PolygonPaths& out) const {
  if (!(radius_ > 0)) return;
  std::vector<Vec2> path;
  for (int i = 0; i < kOutlineSegments; ++i) {
    // Points lie 360 / 32 = 11.25 degrees apart; the last is at 348.75, so the first is not
    // repeated.
    float a = 2.0f * kPi * static_cast<float>(i) / kOutlineSegments;
    path.push_back(offset() + Vec2{std::cos(a), std::sin(a)} * radius_);
  }
  out.push_back(std::move(path));
}

void CircleCollider2D::BuildLocalGeometry(ColliderGeometry& out) const {
  if (radius_ > 0) out.circles.push_back({offset(), radius_});
}

}  // namespace engine
