/*
 * Stores a collider's outline as a list of paths and turns it into convex geometry on demand.
 * Edits go through SetPathCount and SetPath, which record that a shape was given and mark the
 * geometry dirty. BuildLocalGeometry later reports unusable paths, collects the rest through
 * GetLocalOutline and hands them to DecomposeInto. The outline provider is one static shared by
 * all instances, asked in Awake.
 */
#include "engine/physics/polygon_collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
PolygonCollider2D::OutlineProvider& Provider() {
  static PolygonCollider2D::OutlineProvider provider;
  return provider;
}

// All points within Box2D's weld distance of one line: nothing a polygon can be made of.
bool IsFlat(const std::vector<Vec2>& path) {
  // Needs a non-empty path; callers check for three points first.
  constexpr float kWeld = 0.0025f;
  Vec2 origin = path.front(), far = origin;
  for (Vec2 p : path)
    if ((p - origin).SqrLength() > (far - origin).SqrLength()) far = p;
  Vec2 axis = far - origin;
  float length = axis.Length();
  if (length <= kWeld) return true;
  // Cross product over axis length is the distance from the line. For (0,0), (4,0), (2,0.002) the
  // axis is (4,0), and 0.008 / 4 = 0.002 is within kWeld, so the path is flat.
  for (Vec2 p : path)
    if (std::fabs(Vec2::Cross(axis, p - origin)) / length > kWeld) return false;
  return true;
}

const std::vector<Vec2>& NoPath() {
  static const std::vector<Vec2> empty;
  return empty;
}
}  // namespace

void PolygonCollider2D::SetOutlineProvider(OutlineProvider provider) { Provider() = std::move(provider); }

void PolygonCollider2D::Awake() {
  if (!pathsSet_ && Provider() && gameObject()) {
    PolygonPaths outline;
    if (Provider()(*gameObject(), outline)) {
      // The count comes first because SetPath refuses an index beyond it.
      SetPathCount(static_cast<int>(outline.size()));
      for (size_t i = 0; i < outline.size(); ++i) SetPath(static_cast<int>(i), outline[i]);
    }
  }
  Collider2D::Awake();
}

void PolygonCollider2D::SetPathCount(int count) {
  if (count < 0) {
    Log::Error(Describe() + ": path count cannot be negative");
    return;
  }
  // Set even when the count stays the same, so SetPathCount(0) before waking keeps the provider
  // from being asked.
  pathsSet_ = true;
  if (static_cast<int>(paths_.size()) == count) return;
  paths_.resize(static_cast<size_t>(count));
  MarkGeometryDirty();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) return NoPath();
  // Refers into paths_, so a later SetPathCount can invalidate it.
  return paths_[static_cast<size_t>(index)];
}

bool PolygonCollider2D::SetPath(int index, std::span<const Vec2> points) {
  if (index < 0 || index >= pathCount()) {
    Log::Error(Describe() + ": path " + std::to_string(index) + " is out of range (" +
               std::to_string(pathCount()) + " paths)");
    return false;
  }
  // Every point is checked before anything is stored, so a refusal leaves the old path whole.
  for (size_t i = 0; i < points.size(); ++i) {
    if (!IsFinite(points[i])) {
      Log::Error(Describe() + ": path " + std::to_string(index) + " point " + std::to_string(i) +
                 " is not finite; the path was refused");
      return false;
    }
  }
  pathsSet_ = true;
  paths_[static_cast<size_t>(index)].assign(points.begin(), points.end());
  MarkGeometryDirty();
  return true;
}

bool PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
  // Checked before path 0 is created; otherwise a refused call would leave an empty path and
  // pathsSet_ set.
  if (pathCount() == 0) {
    for (size_t i = 0; i < points.size(); ++i) {
      if (!IsFinite(points[i])) {
        Log::Error(Describe() + ": path 0 point " + std::to_string(i) +
                   " is not finite; the path was refused");
        return false;
      }
    }
    SetPathCount(1);
  }
  return SetPath(0, points);
}

int PolygonCollider2D::GetTotalPointCount() const {
  int n = 0;
  for (const auto& p : paths_) n += static_cast<int>(p.size());
  return n;
}

void PolygonCollider2D::GetLocalOutline(PolygonPaths& out) const {
  Vec2 o = offset();
  for (const auto& path : paths_) {
    // Skips silently; BuildLocalGeometry logs the same cases.
    if (path.size() < 3 || IsFlat(path)) continue;
    std::vector<Vec2> moved;
    moved.reserve(path.size());
    for (Vec2 p : path) moved.push_back(p + o);
    out.push_back(std::move(moved));
  }
}

void PolygonCollider2D::BuildLocalGeometry(ColliderGeometry& out) const {
  for (size_t i = 0; i < paths_.size(); ++i) {
    size_t n = paths_[i].size();
    // An empty path is left out without an error.
    if (n > 0 && n < 3) {
      Log::Error(Describe() + ": path " + std::to_string(i) + " has " + std::to_string(n) +
                 " points, fewer than a polygon needs; left out");
    } else if (n >= 3 && IsFlat(paths_[i])) {
      Log::Error(Describe() + ": path " + std::to_string(i) +
                 " is degenerate (it encloses no area); left out");
    }
  }
  PolygonPaths outline;
  GetLocalOutline(outline);
  DecomposeInto(outline, out);
}

}  // namespace engine
