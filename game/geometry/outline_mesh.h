#pragma once

#include <vector>

#include "engine/core/math.h"

// Plain mesh arrays for the stroke outline: vertices in world units, three indices per triangle.
struct OutlineMesh {
  std::vector<engine::Vec3> vertices;
  std::vector<int> triangles;

  void Clear() {
    vertices.clear();
    triangles.clear();
  }
};
