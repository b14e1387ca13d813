#include "engine/physics/monotone_triangulation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <set>
#include <utility>

namespace engine {
namespace {

// Points in double precision: floats convert exactly, and so do integer clipping coordinates
// below 2^25, whose cross products then stay exact too.
struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Sweep from the top down: vertices in order of falling y, then rising x, so horizontal edges
// need no special case. Edge e runs from vertex e to its ring successor.
class Sweep {
 public:
  std::vector<Point> pts;
  std::vector<int> next, prev;
  std::vector<int> rank;  // place in the sweep order
  bool failed = false;

  int Top(int e) const { return rank[e] < rank[next[e]] ? e : next[e]; }
  int Bottom(int e) const { return rank[e] < rank[next[e]] ? next[e] : e; }
  // Positive when point p lies east of edge e (looking along it downwards), negative west.
  double Side(int e, int p) const { return Cross(pts[Top(e)], pts[Bottom(e)], pts[p]); }

  // West-to-east order of the edges crossing the sweep line; -1 stands for the probed vertex.
  bool Less(int a, int b) {
    if (a == b) return false;
    if (a < 0) return Checked(Side(b, probe)) < 0;
    if (b < 0) return Checked(Side(a, probe)) > 0;
    const int ta = Top(a), tb = Top(b);
    double side;
    if (ta == tb) {
      side = Side(a, Bottom(b));
    } else if (rank[tb] > rank[ta]) {
      side = Side(a, tb);
    } else {
      side = -Side(b, ta);
    }
    // Zero: an edge runs along or into another. Not ours to handle; keep the order strict anyway.
    if (side == 0) {
      failed = true;
      return a < b;
    }
    return side > 0;
  }

  int probe = -1;

 private:
  // A vertex on an edge's line, inside its span: the vertex touches the edge.
  double Checked(double side) {
    if (side == 0) failed = true;
    return side;
  }
};

struct EdgeLess {
  Sweep* sweep;
  bool operator()(int a, int b) const { return sweep->Less(a, b); }
};

// Whether two edges without a shared vertex meet anywhere, ends and overlaps included.
bool Meet(Point a0, Point a1, Point b0, Point b1) {
  const double o1 = Cross(a0, a1, b0), o2 = Cross(a0, a1, b1);
  const double o3 = Cross(b0, b1, a0), o4 = Cross(b0, b1, a1);
  if (((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0)) || ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))) return false;
  if (o1 != 0 || o2 != 0 || o3 != 0 || o4 != 0) return true;
  // All on one line: they meet when their extents overlap.
  auto overlap = [](double p0, double p1, double q0, double q1) {
    return std::max(std::min(p0, p1), std::min(q0, q1)) <= std::min(std::max(p0, p1), std::max(q0, q1));
  };
  return overlap(a0.x, a1.x, b0.x, b1.x) && overlap(a0.y, a1.y, b0.y, b1.y);
}

// Triangulates one y-monotone piece given counter-clockwise; false when it is not monotone.
bool TriangulatePiece(const std::vector<int>& poly, const Sweep& s, std::vector<int>& out) {
  const int m = static_cast<int>(poly.size());
  if (m < 3) return false;
  int top = 0, bottom = 0;
  for (int i = 1; i < m; ++i) {
    if (s.rank[poly[i]] < s.rank[poly[top]]) top = i;
    if (s.rank[poly[i]] > s.rank[poly[bottom]]) bottom = i;
  }
  // Counter-clockwise from the top runs down the west chain; the rest is the east chain.
  struct Item {
    int v;
    bool west;
  };
  std::vector<Item> seq;
  seq.reserve(static_cast<size_t>(m));
  seq.push_back({poly[top], true});
  int w = (top + 1) % m, e = (top + m - 1) % m;
  int lastWest = poly[top], lastEast = poly[top];
  while (w != bottom || e != bottom) {
    bool takeWest;
    if (w == bottom) {
      takeWest = false;
    } else if (e == bottom) {
      takeWest = true;
    } else {
      takeWest = s.rank[poly[w]] < s.rank[poly[e]];
    }
    if (takeWest) {
      if (s.rank[poly[w]] < s.rank[lastWest]) return false;
      lastWest = poly[w];
      seq.push_back({poly[w], true});
      w = (w + 1) % m;
    } else {
      if (s.rank[poly[e]] < s.rank[lastEast]) return false;
      lastEast = poly[e];
      seq.push_back({poly[e], false});
      e = (e + m - 1) % m;
    }
  }
  if (s.rank[poly[bottom]] < std::max(s.rank[lastWest], s.rank[lastEast])) return false;
  seq.push_back({poly[bottom], true});

  auto emit = [&](int a, int b, int c) { out.insert(out.end(), {a, b, c}); };
  std::vector<Item> stack = {seq[0], seq[1]};
  for (int j = 2; j + 1 < m; ++j) {
    const Item u = seq[j];
    if (u.west != stack.back().west) {
      for (size_t i = 0; i + 1 < stack.size(); ++i) emit(u.v, stack[i].v, stack[i + 1].v);
      const Item last = stack.back();
      stack = {last, u};
    } else {
      Item popped = stack.back();
      stack.pop_back();
      while (!stack.empty()) {
        const double c = Cross(s.pts[u.v], s.pts[popped.v], s.pts[stack.back().v]);
        if (u.west ? !(c < 0) : !(c > 0)) break;
        emit(u.v, popped.v, stack.back().v);
        popped = stack.back();
        stack.pop_back();
      }
      stack.push_back(popped);
      stack.push_back(u);
    }
  }
  const int last = seq[m - 1].v;
  for (size_t i = 0; i + 1 < stack.size(); ++i) emit(last, stack[i].v, stack[i + 1].v);
  return true;
}

// Loads the rings, dropping consecutive repeats and rings of fewer than three points.
template <typename P>
bool LoadRings(const std::vector<std::vector<P>>& rings, Sweep& s) {
  for (const auto& ring : rings) {
    const size_t first = s.pts.size();
    for (const P& q : ring) {
      const Point p{static_cast<double>(q.x), static_cast<double>(q.y)};
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
      if (s.pts.size() > first && s.pts.back() == p) continue;
      s.pts.push_back(p);
    }
    while (s.pts.size() > first + 1 && s.pts.back() == s.pts[first]) s.pts.pop_back();
    const size_t count = s.pts.size() - first;
    if (count < 3) {
      s.pts.resize(first);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      s.next.push_back(static_cast<int>(first + (i + 1) % count));
      s.prev.push_back(static_cast<int>(first + (i + count - 1) % count));
    }
  }
  return true;
}

// The sweep proper: ranks the vertices, checks that no edges meet, and finds the diagonals that cut
// the region into y-monotone pieces and which side of each edge the region lies on.
bool Partition(Sweep& s, std::vector<std::pair<int, int>>& diagonals, std::vector<char>& interiorEast) {
  const int n = static_cast<int>(s.pts.size());

  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    if (s.pts[a].y != s.pts[b].y) return s.pts[a].y > s.pts[b].y;
    if (s.pts[a].x != s.pts[b].x) return s.pts[a].x < s.pts[b].x;
    return a < b;
  });
  s.rank.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    s.rank[order[k]] = k;
    if (k > 0 && s.pts[order[k]] == s.pts[order[k - 1]]) return false;  // vertices meet
  }

  // ---- split into monotone pieces (diagonals from each split and merge vertex) ----
  using Status = std::set<int, EdgeLess>;
  Status status{EdgeLess{&s}};
  std::vector<Status::iterator> where(static_cast<size_t>(n));
  std::vector<char> inStatus(static_cast<size_t>(n), 0);
  interiorEast.assign(static_cast<size_t>(n), 0);
  std::vector<char> isMerge(static_cast<size_t>(n), 0);
  std::vector<int> helper(static_cast<size_t>(n), -1);

  auto check = [&](int a, int b) {
    if (a == s.next[b] || b == s.next[a] || a == b) return;  // ring neighbours share their vertex
    if (Meet(s.pts[a], s.pts[s.next[a]], s.pts[b], s.pts[s.next[b]])) s.failed = true;
  };
  auto insert = [&](int e) {
    auto [it, added] = status.insert(e);
    if (!added) {
      s.failed = true;
      return;
    }
    where[e] = it;
    inStatus[e] = 1;
    if (it != status.begin()) check(*std::prev(it), e);
    if (std::next(it) != status.end()) check(e, *std::next(it));
  };
  auto erase = [&](int e) {
    auto it = where[e];
    auto after = std::next(it);
    if (it != status.begin() && after != status.end()) check(*std::prev(it), *after);
    status.erase(it);
    inStatus[e] = 0;
  };
  auto westOf = [&](int v) {
    s.probe = v;
    auto it = status.lower_bound(-1);
    return it == status.begin() ? -1 : *std::prev(it);
  };
  auto joinMergeHelper = [&](int v, int e) {
    if (helper[e] >= 0 && isMerge[helper[e]]) diagonals.emplace_back(v, helper[e]);
  };

  for (int k = 0; k < n && !s.failed; ++k) {
    const int v = order[k];
    const int p = s.prev[v], q = s.next[v];
    const int inEdge = p, outEdge = v;  // p -> v and v -> q
    const bool pBelow = s.rank[p] > s.rank[v], qBelow = s.rank[q] > s.rank[v];
    if (pBelow && qBelow) {
      const double side = Cross(s.pts[v], s.pts[q], s.pts[p]);
      if (side == 0) return false;
      const int west = side > 0 ? outEdge : inEdge, east = side > 0 ? inEdge : outEdge;
      const int left = westOf(v);
      if (left < 0 || !interiorEast[left]) {  // start: the region begins here
        interiorEast[west] = 1;
        helper[west] = v;
      } else {  // split: the region forks round an opening gap
        diagonals.emplace_back(v, helper[left]);
        helper[left] = v;
        interiorEast[east] = 1;
        helper[east] = v;
      }
      insert(west);
      insert(east);
    } else if (!pBelow && !qBelow) {
      if (!inStatus[inEdge] || !inStatus[outEdge]) return false;
      int west, east;
      if (std::next(where[inEdge]) == where[outEdge]) {
        west = inEdge;
        east = outEdge;
      } else if (std::next(where[outEdge]) == where[inEdge]) {
        west = outEdge;
        east = inEdge;
      } else {
        return false;
      }
      if (interiorEast[west]) {  // end: the region closes here
        joinMergeHelper(v, west);
        erase(west);
        erase(east);
      } else {  // merge: two parts of the region meet below a closing gap
        joinMergeHelper(v, east);
        erase(west);
        erase(east);
        const int left = westOf(v);
        if (left < 0 || !interiorEast[left]) return false;
        joinMergeHelper(v, left);
        helper[left] = v;
        isMerge[v] = 1;
      }
    } else {
      const int up = pBelow ? outEdge : inEdge, down = pBelow ? inEdge : outEdge;
      if (!inStatus[up]) return false;
      interiorEast[down] = interiorEast[up];
      if (interiorEast[up]) {
        joinMergeHelper(v, up);
        erase(up);
        insert(down);
        helper[down] = v;
      } else {
        erase(up);
        const int left = westOf(v);
        if (left < 0 || !interiorEast[left]) return false;
        joinMergeHelper(v, left);
        helper[left] = v;
        insert(down);
      }
    }
  }
  return !s.failed && status.empty();
}

// A lone small ring with every vertex strictly inside every edge's half-plane is convex and simple:
// a fan covers it, without the sweep's bookkeeping (pieces are mostly such rings).
bool FanOfConvexRing(const Sweep& s, MonotoneTriangles& out) {
  const int n = static_cast<int>(s.pts.size());
  if (n > 16 || s.next[n - 1] != 0) return false;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    for (int k = 0; k < n; ++k) {
      if (k == i || k == j) continue;
      const double c = Cross(s.pts[i], s.pts[j], s.pts[k]);
      const int side = c > 0 ? 1 : (c < 0 ? -1 : 0);
      if (side == 0 || (sign != 0 && side != sign)) return false;
      sign = side;
    }
  }
  for (int i = 1; i + 1 < n; ++i) {
    if (sign > 0) {
      out.indices.insert(out.indices.end(), {0, i, i + 1});
    } else {
      out.indices.insert(out.indices.end(), {0, i + 1, i});
    }
  }
  out.vertices.reserve(static_cast<size_t>(n));
  for (const Point& p : s.pts) out.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
  return true;
}

}  // namespace

bool RingsAreSimple(const std::vector<std::vector<Vec2d>>& rings) {
  Sweep s;
  if (!LoadRings(rings, s)) return false;
  std::vector<std::pair<int, int>> diagonals;
  std::vector<char> interiorEast;
  return Partition(s, diagonals, interiorEast);
}

std::optional<MonotoneTriangles> TriangulateMonotone(const std::vector<std::vector<Vec2>>& rings) {
  Sweep s;
  if (!LoadRings(rings, s)) return std::nullopt;
  const int n = static_cast<int>(s.pts.size());
  MonotoneTriangles result;
  if (n == 0) return result;
  if (FanOfConvexRing(s, result)) return result;
  std::vector<std::pair<int, int>> diagonals;
  std::vector<char> interiorEast;
  if (!Partition(s, diagonals, interiorEast)) return std::nullopt;

  // ---- walk the pieces: half-edges with the region on their left ----
  // Half-edge 2e runs along ring edge e, 2e + 1 against it; diagonals follow, both ways inside.
  const int ringHalves = 2 * n;
  const int halves = ringHalves + 2 * static_cast<int>(diagonals.size());
  std::vector<int> from(static_cast<size_t>(halves)), to(static_cast<size_t>(halves));
  std::vector<char> inside(static_cast<size_t>(halves), 1);
  for (int e = 0; e < n; ++e) {
    from[2 * e] = e;
    to[2 * e] = s.next[e];
    from[2 * e + 1] = s.next[e];
    to[2 * e + 1] = e;
    // Looking down an edge, east is on its left.
    const bool alongIsLeft = (s.Top(e) == e) == static_cast<bool>(interiorEast[e]);
    inside[2 * e] = alongIsLeft;
    inside[2 * e + 1] = !alongIsLeft;
  }
  for (size_t d = 0; d < diagonals.size(); ++d) {
    const int h = ringHalves + 2 * static_cast<int>(d);
    from[h] = to[h + 1] = diagonals[d].first;
    to[h] = from[h + 1] = diagonals[d].second;
  }
  // Outgoing half-edges of each vertex, counter-clockwise by direction.
  std::vector<int> start(static_cast<size_t>(n) + 1, 0);
  for (int h = 0; h < halves; ++h) ++start[from[h] + 1];
  for (int v = 0; v < n; ++v) start[v + 1] += start[v];
  std::vector<int> out(static_cast<size_t>(halves)), fill(start.begin(), start.end() - 1);
  for (int h = 0; h < halves; ++h) out[fill[from[h]]++] = h;
  std::vector<int> slot(static_cast<size_t>(halves));
  for (int v = 0; v < n; ++v) {
    auto first = out.begin() + start[v], last = out.begin() + start[v + 1];
    if (last - first > 2) {
      const Point o = s.pts[v];
      auto upper = [&](int h) {
        const Point t = s.pts[to[h]];
        return t.y > o.y || (t.y == o.y && t.x > o.x);
      };
      std::sort(first, last, [&](int a, int b) {
        const bool ua = upper(a), ub = upper(b);
        if (ua != ub) return ua;
        return Cross(o, s.pts[to[a]], s.pts[to[b]]) > 0;
      });
    }
    for (auto it = first; it != last; ++it) slot[*it] = static_cast<int>(it - out.begin());
  }
  // Leaving v along h, the piece on h's left goes on along the half-edge that comes next
  // clockwise after h's twin at h's far end.
  auto following = [&](int h) {
    const int twin = h ^ 1;
    const int v = from[twin];
    const int at = slot[twin];
    return out[at == start[v] ? start[v + 1] - 1 : at - 1];
  };

  std::vector<char> visited(static_cast<size_t>(halves), 0);
  std::vector<int> piece;
  for (int h0 = 0; h0 < halves; ++h0) {
    if (!inside[h0] || visited[h0]) continue;
    piece.clear();
    int h = h0;
    do {
      if (!inside[h] || visited[h] || static_cast<int>(piece.size()) > n) return std::nullopt;
      visited[h] = 1;
      piece.push_back(from[h]);
      h = following(h);
    } while (h != h0);
    if (!TriangulatePiece(piece, s, result.indices)) return std::nullopt;
  }

  // The triangles must cover exactly the region the edges bound.
  double boundary = 0, scale = 0, covered = 0;
  for (int e = 0; e < n; ++e) {
    const int h = inside[2 * e] ? 2 * e : 2 * e + 1;
    const double term = Cross(Point{0, 0}, s.pts[from[h]], s.pts[to[h]]);
    boundary += term;
    scale += std::fabs(term);
  }
  for (size_t t = 0; t + 2 < result.indices.size(); t += 3) {
    int& b = result.indices[t + 1];
    int& c = result.indices[t + 2];
    const double area = Cross(s.pts[result.indices[t]], s.pts[b], s.pts[c]);
    if (area < 0) std::swap(b, c);
    covered += std::fabs(area);
  }
  if (!(std::fabs(covered - boundary) <= 1e-9 * scale)) return std::nullopt;
  result.vertices.reserve(s.pts.size());
  for (const Point& p : s.pts) result.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
  return result;
}

}  // namespace engine
