#include "game/elements/coverage_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace CoverageGrid {

namespace {

bool Usable(engine::Vec2 min, engine::Vec2 max) {
  for (float v : {min.x, min.y, max.x, max.y})
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  double columns = std::max(0.0, (static_cast<double>(max.x) - min.x) / kStep);
  double rows = std::max(0.0, (static_cast<double>(max.y) - min.y) / kStep);
  return columns * rows <= kMaxSamples;
}

}  // namespace

bool Build(std::vector<AreaItem>& areas, engine::Vec2 min, engine::Vec2 max,
           const std::function<bool(engine::Vec2)>& contains, const engine::Bounds& outlineBounds,
           const std::string& owner) {
  if (!Usable(min, max) || !Usable(outlineBounds.min().xy(), outlineBounds.max().xy())) {
    engine::Log::Error(owner + ": coverage grid refused for bounds (" + std::to_string(min.x) + ", " +
                       std::to_string(min.y) + ") to (" + std::to_string(max.x) + ", " +
                       std::to_string(max.y) + "); it cannot be erased");
    return false;
  }
  const size_t first = areas.size();
  const engine::Vec3 cellSize(kCellSize, kCellSize, kCellSize);
  // Accumulated by addition in single precision, as the grid has always been laid.
  for (float x = min.x; x < max.x; x += kStep) {
    for (float y = min.y; y < max.y; y += kStep) {
      if (contains(engine::Vec2(x, y)))
        areas.push_back(AreaItem{engine::Bounds(engine::Vec3(x, y, 0), cellSize), false});
    }
  }
  if (areas.size() - first <= 1) {
    // An outline too thin for the grid still has to be wiped: its two corners stand in for it.
    areas.resize(first);
    const engine::Vec3 fallback(kFallbackCellSize, kFallbackCellSize, kFallbackCellSize);
    areas.push_back(AreaItem{engine::Bounds(outlineBounds.min(), fallback), false});
    areas.push_back(AreaItem{engine::Bounds(outlineBounds.max(), fallback), false});
  }
  return true;
}

int NeededCells(float overriddenShare, float defaultShare, int cellCount) {
  float share = static_cast<double>(overriddenShare) > 0.01 ? overriddenShare : defaultShare;
  float product = share * static_cast<float>(cellCount);
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  return static_cast<int>(std::nearbyint(product));
}

int MarkAt(std::vector<AreaItem>& areas, engine::Vec2 p) {
  int marked = 0;
  const engine::Vec3 point(p.x, p.y, 0);
  for (AreaItem& area : areas) {
    if (area.Completed || !area.Bounds.Contains(point)) continue;
    area.Completed = true;
    ++marked;
  }
  return marked;
}

int MarkMove(std::vector<AreaItem>& areas, TouchPhase touchPhase, engine::Vec2 startPos,
             engine::Vec2 endPos) {
  if (touchPhase == TouchPhase::Began) return MarkAt(areas, endPos);
  if (touchPhase != TouchPhase::Moved) return 0;
  const engine::Vec2 delta = endPos - startPos;
  const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  const float step = 1.0f / distance;
  int marked = 0;
  // Real moves span a screen at most; the cap only keeps a corrupt one from stalling the frame.
  int samples = 0;
  for (float t = 0; t <= 1.0f && samples < kMaxMoveSamples; t += step, ++samples) {
    float k = std::clamp(t, 0.0f, 1.0f);
    marked += MarkAt(areas, engine::Vec2(startPos.x + delta.x * k, startPos.y + delta.y * k));
  }
  return marked;
}

void Reset(std::vector<AreaItem>& areas) {
  for (AreaItem& area : areas) area.Completed = false;
}

}  // namespace CoverageGrid
