#include "engine/physics/polygon_decomposition.h"

#include <GL/glu.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/physics/monotone_triangulation.h"

namespace engine {
namespace {

// ---- tessellation ----

struct TessState {
  std::vector<Vec2> vertices;  // input points, then the tessellator's new intersection points
  std::vector<int> indices;
  GLenum error = 0;
  bool unexpectedPrimitive = false;
};

// Vertex indices travel through the tessellator as pointers; offset by one so none is null.
void* EncodeIndex(size_t index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1); }
int DecodeIndex(void* data) { return static_cast<int>(reinterpret_cast<uintptr_t>(data) - 1); }

void GLAPIENTRY OnBegin(GLenum type, void* polygonData) {
  // The edge-flag callback makes the tessellator emit plain triangles only.
  if (type != GL_TRIANGLES) static_cast<TessState*>(polygonData)->unexpectedPrimitive = true;
}

void GLAPIENTRY OnVertex(void* vertexData, void* polygonData) {
  static_cast<TessState*>(polygonData)->indices.push_back(DecodeIndex(vertexData));
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4], void** outData,
                          void* polygonData) {
  auto* state = static_cast<TessState*>(polygonData);
  state->vertices.push_back({static_cast<float>(coords[0]), static_cast<float>(coords[1])});
  *outData = EncodeIndex(state->vertices.size() - 1);
}

void GLAPIENTRY OnEdgeFlag(GLboolean /*flag*/, void* /*polygonData*/) {}

void GLAPIENTRY OnError(GLenum error, void* polygonData) {
  auto* state = static_cast<TessState*>(polygonData);
  if (state->error == 0) state->error = error;
}

template <typename F>
_GLUfuncptr Callback(F* f) {
  return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(f));
}

uint64_t PositionKey(Vec2 p) {
  // -0 and +0 are the same place.
  float x = p.x == 0.0f ? 0.0f : p.x;
  float y = p.y == 0.0f ? 0.0f : p.y;
  uint32_t bx, by;
  std::memcpy(&bx, &x, sizeof bx);
  std::memcpy(&by, &y, sizeof by);
  return (static_cast<uint64_t>(bx) << 32) | by;
}

double Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// ---- merging triangles into convex polygons ----

int Find(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Joins P and Q across their shared edge u-v; fails when the result would be concave, too large or
// would pass through one vertex twice.
bool TryMerge(const std::vector<int>& P, const std::vector<int>& Q, int u, int v,
              const std::vector<Vec2>& pts, std::vector<int>& merged) {
  const size_t np = P.size(), nq = Q.size();
  if (np + nq - 2 > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  size_t i = np;
  for (size_t k = 0; k < np; ++k) {
    int a = P[k], b = P[(k + 1) % np];
    if ((a == u && b == v) || (a == v && b == u)) {
      i = k;
      break;
    }
  }
  if (i == np) return false;
  const int a = P[i], b = P[(i + 1) % np];
  size_t j = nq;
  for (size_t k = 0; k < nq; ++k) {
    if (Q[k] == b && Q[(k + 1) % nq] == a) {
      j = k;
      break;
    }
  }
  if (j == nq) return false;  // not opposite edges: the cells overlap or are flipped

  merged.clear();
  for (size_t k = 0; k < np; ++k) merged.push_back(P[(i + 1 + k) % np]);      // b ... a
  for (size_t k = 0; k + 2 < nq; ++k) merged.push_back(Q[(j + 2 + k) % nq]);  // after a, before b

  for (size_t x = 0; x < merged.size(); ++x) {
    for (size_t y = x + 1; y < merged.size(); ++y) {
      if (merged[x] == merged[y]) return false;
    }
  }
  const size_t m = merged.size();
  for (size_t k = 0; k < m; ++k) {
    Vec2 prev = pts[merged[(k + m - 1) % m]], cur = pts[merged[k]], next = pts[merged[(k + 1) % m]];
    double c = Cross(prev, cur, next);
    if (c < 0) return false;
    // A straight corner is fine (Box2D's hull drops it); a corner that doubles back is not.
    if (c == 0 && (static_cast<double>(cur.x) - prev.x) * (static_cast<double>(next.x) - cur.x) +
                          (static_cast<double>(cur.y) - prev.y) * (static_cast<double>(next.y) - cur.y) <=
                      0) {
      return false;
    }
  }
  return true;
}

// Box2D's triangle-fan area about the first vertex, in single precision as Set and ComputeMass form it.
float FanArea(const std::vector<Vec2>& vs) {
  const size_t n = vs.size();
  const Vec2 s = vs[0];
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e1 = vs[i] - s;
    const Vec2 e2 = (i + 1 < n ? vs[i + 1] : vs[0]) - s;
    area += 0.5f * Vec2::Cross(e1, e2);
  }
  return area;
}

}  // namespace

std::optional<std::vector<Vec2>> Box2DPolygon(std::span<const Vec2> points) {
  const int count = static_cast<int>(points.size());
  if (count < 3 || count > b2_maxPolygonVertices) return std::nullopt;
  for (Vec2 p : points) {
    if (!IsFinite(p)) return std::nullopt;
  }

  // Weld points closer than Set's weld distance, keeping the first of each cluster.
  constexpr float kWeld = 0.5f * b2_linearSlop;
  std::vector<Vec2> ps;
  ps.reserve(points.size());
  for (Vec2 v : points) {
    bool unique =
        std::none_of(ps.begin(), ps.end(), [&](Vec2 q) { return (v - q).SqrLength() < kWeld * kWeld; });
    if (unique) ps.push_back(v);
  }
  const int n = static_cast<int>(ps.size());
  if (n < 3) return std::nullopt;

  // Gift wrapping from the rightmost (then lowest) point, with Set's tie-breaking, so the hull and
  // its vertex order are exactly what Set will store.
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = ps[i].x;
    }
  }
  std::array<int, b2_maxPolygonVertices> hull{};
  int m = 0;
  int ih = i0;
  for (;;) {
    if (m >= b2_maxPolygonVertices) return std::nullopt;  // Set would assert on a hull that never closes
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const Vec2 r = ps[ie] - ps[hull[m]];
      const Vec2 v = ps[j] - ps[hull[m]];
      const float c = Vec2::Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.SqrLength() > r.SqrLength()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return std::nullopt;

  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) out.push_back(ps[hull[i]]);
  for (int i = 0; i < m; ++i) {
    if ((out[(i + 1) % m] - out[i]).SqrLength() <= b2_epsilon * b2_epsilon) return std::nullopt;
  }
  const float area = FanArea(out);
  if (!std::isfinite(area) || area <= b2_epsilon || area <= kMinPolygonArea) return std::nullopt;
  double exact = 0;
  for (int i = 1; i + 1 < m; ++i) exact += 0.5 * Cross(out[0], out[i], out[i + 1]);
  if (!(exact > kMinPolygonArea)) return std::nullopt;
  return out;
}

Triangulation Triangulate(const PolygonPaths& paths) {
  Triangulation result;
  TessState state;
  std::vector<std::vector<size_t>> contours;
  for (const auto& path : paths) {
    std::vector<size_t> contour;
    for (Vec2 p : path) {
      if (!IsFinite(p)) {
        ++result.droppedPoints;
        continue;
      }
      contour.push_back(state.vertices.size());
      state.vertices.push_back(p);
    }
    if (contour.size() >= 3) contours.push_back(std::move(contour));
  }
  if (contours.empty()) return result;

  // The sweep is O(n log n) on any outline it can take exactly; the tessellator, quadratic on
  // jagged outlines, handles the rest (crossings, rings that touch).
  {
    std::vector<std::vector<Vec2>> rings;
    rings.reserve(contours.size());
    for (const auto& contour : contours) {
      rings.emplace_back();
      for (size_t i : contour) rings.back().push_back(state.vertices[i]);
    }
    if (std::optional<MonotoneTriangles> fast = TriangulateMonotone(rings)) {
      result.vertices = std::move(fast->vertices);
      result.indices = std::move(fast->indices);
      return result;
    }
  }

  // The tessellator keeps pointers to these coordinates until the polygon ends.
  std::vector<std::array<GLdouble, 3>> coords(state.vertices.size());
  for (size_t i = 0; i < state.vertices.size(); ++i)
    coords[i] = {state.vertices[i].x, state.vertices[i].y, 0.0};

  GLUtesselator* tess = gluNewTess();
  if (!tess) {
    result.error = "the tessellator could not be created";
    return result;
  }
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, Callback(&OnBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, Callback(&OnVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(&OnCombine));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&OnEdgeFlag));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, Callback(&OnError));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessNormal(tess, 0.0, 0.0, 1.0);
  gluTessBeginPolygon(tess, &state);
  for (const auto& contour : contours) {
    gluTessBeginContour(tess);
    for (size_t i : contour) gluTessVertex(tess, coords[i].data(), EncodeIndex(i));
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);

  if (state.error != 0) {
    const GLubyte* text = gluErrorString(state.error);
    result.error = text ? reinterpret_cast<const char*>(text) : "tessellation failed";
    return result;
  }
  if (state.unexpectedPrimitive || state.indices.size() % 3 != 0) {
    result.error = "the tessellator emitted something other than triangles";
    return result;
  }

  // One vertex per position: coincident input points and intersections become one, so triangles
  // that meet there share it.
  std::unordered_map<uint64_t, int> welded;
  std::vector<int> remap(state.vertices.size(), -1);
  result.indices.reserve(state.indices.size());
  for (int index : state.indices) {
    if (remap[index] < 0) {
      auto [it, added] =
          welded.emplace(PositionKey(state.vertices[index]), static_cast<int>(result.vertices.size()));
      if (added) result.vertices.push_back(state.vertices[index]);
      remap[index] = it->second;
    }
    result.indices.push_back(remap[index]);
  }
  for (size_t t = 0; t + 2 < result.indices.size(); t += 3) {
    const Vec2 a = result.vertices[result.indices[t]], b = result.vertices[result.indices[t + 1]],
               c = result.vertices[result.indices[t + 2]];
    if (Cross(a, b, c) < 0) std::swap(result.indices[t + 1], result.indices[t + 2]);
  }
  return result;
}

double TotalArea(const Triangulation& triangulation) {
  double area = 0;
  const auto& v = triangulation.vertices;
  const auto& idx = triangulation.indices;
  for (size_t t = 0; t + 2 < idx.size(); t += 3)
    area += 0.5 * std::fabs(Cross(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]));
  return area;
}

double TotalArea(const PolygonPaths& paths) { return TotalArea(Triangulate(paths)); }

ConvexDecomposition DecomposeConvex(const PolygonPaths& paths) {
  ConvexDecomposition result;
  Triangulation tri = Triangulate(paths);
  result.droppedPoints = tri.droppedPoints;
  result.error = tri.error;
  const std::vector<Vec2>& pts = tri.vertices;

  // Cells start as the triangles. Flat ones are kept: the tessellator leaves them where a vertex
  // lies on a diagonal, and merged into a neighbour they only add a straight corner, while skipping
  // them would cut the neighbours apart.
  std::vector<std::vector<int>> cells;
  for (size_t t = 0; t + 2 < tri.indices.size(); t += 3) {
    const int a = tri.indices[t], b = tri.indices[t + 1], c = tri.indices[t + 2];
    if (a != b && b != c && a != c) cells.push_back({a, b, c});
  }

  struct SharedEdge {
    int u, v;
    int first, second;
    double lengthSquared;
  };
  std::unordered_map<uint64_t, std::pair<int, int>> owners;  // edge -> up to two cells (-2: more)
  for (int p = 0; p < static_cast<int>(cells.size()); ++p) {
    for (int k = 0; k < 3; ++k) {
      int u = cells[p][k], v = cells[p][(k + 1) % 3];
      uint64_t key = (static_cast<uint64_t>(std::min(u, v)) << 32) | static_cast<uint32_t>(std::max(u, v));
      auto [it, added] = owners.emplace(key, std::pair<int, int>{p, -1});
      if (!added) {
        if (it->second.second == -1) {
          it->second.second = p;
        } else {
          it->second.second = -2;  // not a simple shared edge
        }
      }
    }
  }
  std::vector<SharedEdge> edges;
  for (const auto& [key, pair] : owners) {
    if (pair.second < 0) continue;
    int u = static_cast<int>(key >> 32), v = static_cast<int>(key & 0xffffffffu);
    double dx = static_cast<double>(pts[u].x) - pts[v].x, dy = static_cast<double>(pts[u].y) - pts[v].y;
    edges.push_back({u, v, pair.first, pair.second, dx * dx + dy * dy});
  }
  // Longest first gives larger, rounder polygons; ties broken by index so results repeat exactly.
  std::sort(edges.begin(), edges.end(), [](const SharedEdge& x, const SharedEdge& y) {
    if (x.lengthSquared != y.lengthSquared) return x.lengthSquared > y.lengthSquared;
    return std::tie(x.u, x.v) < std::tie(y.u, y.v);
  });

  std::vector<int> parent(cells.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<int> merged;
  for (const SharedEdge& e : edges) {
    int p = Find(parent, e.first), q = Find(parent, e.second);
    if (p == q) continue;
    if (!TryMerge(cells[p], cells[q], e.u, e.v, pts, merged)) continue;
    cells[p] = merged;
    cells[q].clear();
    parent[q] = p;
  }

  std::vector<Vec2> polygon;
  for (int p = 0; p < static_cast<int>(cells.size()); ++p) {
    if (parent[p] != p) continue;
    polygon.clear();
    for (int i : cells[p]) polygon.push_back(pts[i]);
    double area = 0;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) area += Cross(polygon[0], polygon[i], polygon[i + 1]);
    if (area == 0) continue;  // a flat triangle nothing took in: nothing to keep, nothing lost
    if (std::optional<std::vector<Vec2>> ok = Box2DPolygon(polygon)) {
      result.polygons.push_back(std::move(*ok));
    } else {
      ++result.droppedPolygons;
    }
  }
  return result;
}

}  // namespace engine
