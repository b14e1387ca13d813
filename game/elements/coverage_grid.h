#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/elements/area_item.h"
#include "game/level/touch_phase.h"

// The coverage grid shared by erasable pictures and hint pieces: cells sampled every 0.1 units
// inside an outline, marked by the points a stroke passes.
namespace CoverageGrid {

inline constexpr float kStep = 0.1f;
inline constexpr float kCellSize = 2.0f;
inline constexpr float kFallbackCellSize = 4.0f;
// Beyond these the sampling would take too long, or stop advancing in single precision.
inline constexpr float kMaxCoordinate = 10000.0f;
inline constexpr double kMaxSamples = 4.0e6;
inline constexpr int kMaxMoveSamples = 1000;

// Appends a cell for every grid point in [min, max) that `contains` accepts, column by column,
// bottom to top. When that gives one cell or none, the grid is replaced by two fallback cells on
// the corners of `outlineBounds`. Bounds that are not finite or too large append nothing, log an
// error naming `owner` and return false.
bool Build(std::vector<AreaItem>& areas, engine::Vec2 min, engine::Vec2 max,
           const std::function<bool(engine::Vec2)>& contains, const engine::Bounds& outlineBounds,
           const std::string& owner);

// share x cells in single precision, to the nearest integer with a half going to the even one.
// The override counts only when above 0.01.
int NeededCells(float overriddenShare, float defaultShare, int cellCount);

// Marks the cells whose box holds (p.x, p.y, 0); returns how many were newly marked.
int MarkAt(std::vector<AreaItem>& areas, engine::Vec2 p);

// Marks along the stroke's last move: moved samples one unit apart from the start point (a move
// shorter than a unit gives its start point alone); began marks the end point; other phases
// nothing. Returns how many cells were newly marked. At most kMaxMoveSamples points are taken.
int MarkMove(std::vector<AreaItem>& areas, TouchPhase touchPhase, engine::Vec2 startPos, engine::Vec2 endPos);

void Reset(std::vector<AreaItem>& areas);

}  // namespace CoverageGrid
