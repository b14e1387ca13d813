#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Closed outlines in world units, filled by the even-odd rule: a path inside another is a hole.
// Paths may be concave and may touch themselves.
using PolygonPaths = std::vector<std::vector<Vec2>>;

// Plain triangles over a shared vertex array; three indices per triangle, counter-clockwise.
struct Triangulation {
  std::vector<Vec2> vertices;
  std::vector<int> indices;
  int droppedPoints = 0;  // non-finite input points left out
  std::string error;      // set when the tessellator failed; the triangles are then empty
};

// Convex polygons that b2PolygonShape::Set takes as they are: 3 to 8 vertices each, counter-clockwise,
// already in the order Set would store them.
struct ConvexDecomposition {
  std::vector<std::vector<Vec2>> polygons;
  int droppedPolygons = 0;  // polygons Set would have refused (slivers, welded away); their area is lost
  int droppedPoints = 0;    // non-finite input points left out
  std::string error;
};

Triangulation Triangulate(const PolygonPaths& paths);

// Total area of the triangles, in square world units.
double TotalArea(const Triangulation& triangulation);
// Area the paths cover under the even-odd rule.
double TotalArea(const PolygonPaths& paths);

// Triangulates, then merges neighbouring triangles greedily (longest shared edge first) into the
// largest convex polygons of at most 8 vertices, and drops every one Box2D would refuse.
ConvexDecomposition DecomposeConvex(const PolygonPaths& paths);

// What b2PolygonShape::Set would store for these points (welded, convex hull), or nothing where Set
// would trip one of its assertions or the polygon is too thin to carry mass.
std::optional<std::vector<Vec2>> Box2DPolygon(std::span<const Vec2> points);

// Polygons below this area (square world units) are dropped; far below anything a player can see.
inline constexpr float kMinPolygonArea = 1e-6f;

}  // namespace engine
