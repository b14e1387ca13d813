#pragma once

#include <vector>

#include "engine/core/math.h"

// Small ear-clipping triangulator for clockwise outlines such as the eraser stroke. Single precision.
class Triangulate {
 public:
  // Three vertex indices per triangle; x and y of each vertex are used. Any 3 vertices give
  // (0, 1, 2); fewer give nothing; counter-clockwise outlines find no ears. `empty` has no effect.
  static std::vector<int> Execute(const std::vector<engine::Vec3>& vertices, bool empty);

  // Collinear corners count as clockwise.
  static bool TriangleIsClockwise(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C);
  // Strictly inside: a point on an edge or a corner is not contained.
  static bool TriangleContainsPoint(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C, engine::Vec2 P);
};
