/*
 * Cuts a clockwise outline into triangles by ear clipping: Execute slides a window of three live
 * corners a, b, c around it and removes b whenever they form an ear. A clockwise square gives {0,
 * 1, 2, 0, 2, 3}.
 */
#include "game/geometry/triangulate.h"

std::vector<int> Triangulate::Execute(const std::vector<engine::Vec3>& vertices, bool /*empty*/) {
  const int n = static_cast<int>(vertices.size());
  if (n < 3) return {};
  if (n == 3) return {0, 1, 2};

  std::vector<int> result;
  result.reserve(static_cast<size_t>(n - 2) * 3);
  std::vector<bool> removed(static_cast<size_t>(n), false);
  int live = n;
  int a = 0, b = 1, c = 2;
  // Bounded so that outlines without ears (wrong winding, bad points) end instead of spinning.
  for (int step = 0; step < 3 * n + 1; ++step) {
    const engine::Vec2 A = vertices[a].xy(), B = vertices[b].xy(), C = vertices[c].xy();
    bool ear = TriangleIsClockwise(A, B, C);
    for (int j = 0; ear && j < n; ++j) {
      if (j == a || j == b || j == c || removed[j]) continue;
      if (TriangleContainsPoint(A, B, C, vertices[j].xy())) ear = false;
    }
    if (ear) {
      // After a cut, a stays and is tried with the next two live corners; otherwise the whole
      // window moves on.
      result.insert(result.end(), {a, b, c});
      if (live == 3) return result;
      removed[b] = true;
      --live;
    } else {
      a = b;
    }
    b = c;
    for (int k = 1; k <= n; ++k) {
      const int candidate = (c + k) % n;
      if (!removed[candidate]) {
        c = candidate;
        break;
      }
    }
  }
  // Reached when the steps run out, with only the triangles found so far.
  return result;
}

// Zero counts as clockwise, so corners on a straight line can be clipped too.
bool Triangulate::TriangleIsClockwise(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C) {
  return (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) <= 0.0f;
}

// Strict signs keep points on an edge or corner outside, so they don't block an ear.
bool Triangulate::TriangleContainsPoint(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C, engine::Vec2 P) {
  const float d1 = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
  const float d2 = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
  const float d3 = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}
