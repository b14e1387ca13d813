#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Triangles of the even-odd region of closed rings, by a sweep that splits the region into
// y-monotone pieces and triangulates each: O(n log n) however jagged the outline.
//
// It takes only what it can do exactly: finite points, no two vertices at one place, no edge that
// crosses or touches another except where ring neighbours meet. Anything else (self-crossing
// outlines, rings touching at a vertex, overlapping edges) gives nothing, and the caller uses a
// general tessellator instead. Output vertices are the ring points in input order (consecutive
// repeats dropped); triangles are counter-clockwise index triples.
struct MonotoneTriangles {
  std::vector<Vec2> vertices;
  std::vector<int> indices;
};
std::optional<MonotoneTriangles> TriangulateMonotone(const std::vector<std::vector<Vec2>>& rings);

// Whether the same sweep takes the rings: each ring simple, no two vertices at one place, no edge
// meeting another but ring neighbours at their shared vertex. Exact while every coordinate is an
// integer below 2^25 in magnitude (clipping units), as then no product rounds.
struct Vec2d {
  double x = 0, y = 0;
};
bool RingsAreSimple(const std::vector<std::vector<Vec2d>>& rings);

}  // namespace engine
