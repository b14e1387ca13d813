#include "game/geometry/clipper_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/core/log.h"

using PolygonCut::Area;
using PolygonCut::Difference;
using PolygonCut::Path64;
using PolygonCut::Paths64;
using PolygonCut::Point64;

namespace {

// Counter-clockwise axis-aligned square.
Path64 Square(int64_t x0, int64_t y0, int64_t size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Path64 Reversed(Path64 p) { return Path64(p.rbegin(), p.rend()); }

bool Inside(const Point64& p, const Path64& poly) {
  // Even-odd ray cast; test points are chosen off every edge.
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point64& a = poly[i];
    const Point64& b = poly[j];
    if ((a.Y > p.Y) != (b.Y > p.Y)) {
      double x = a.X + static_cast<double>(b.X - a.X) * static_cast<double>(p.Y - a.Y) /
                           static_cast<double>(b.Y - a.Y);
      if (p.X < x) in = !in;
    }
  }
  return in;
}

double DistanceSquaredToLine(const Point64& p, const Point64& a, const Point64& b) {
  double lx = static_cast<double>(b.X - a.X), ly = static_cast<double>(b.Y - a.Y);
  double px = static_cast<double>(p.X - a.X), py = static_cast<double>(p.Y - a.Y);
  double len2 = lx * lx + ly * ly;
  if (len2 == 0) return px * px + py * py;
  double cross = px * ly - py * lx;
  return cross * cross / len2;
}

}  // namespace

TEST(ClipperAdapter, AreaIsPositiveForCounterClockwiseAndSumsPaths) {
  EXPECT_DOUBLE_EQ(Area(Square(0, 0, 10)), 100.0);
  EXPECT_DOUBLE_EQ(Area(Reversed(Square(0, 0, 10))), -100.0);
  EXPECT_DOUBLE_EQ(Area(Path64{{0, 0}, {5, 5}}), 0.0);
  EXPECT_DOUBLE_EQ(Area(Paths64{Square(0, 0, 10), Reversed(Square(2, 2, 3))}), 91.0);
  // Coordinates near the clipping range still give a finite area.
  const int64_t big = PolygonCut::kMaxCoordinate / 2;
  EXPECT_GT(Area(Square(-big, -big, big)), 0.0);
}

struct DifferenceCase {
  const char* name;
  Paths64 subject;
  Paths64 clip;
  double area;
  size_t paths;
};

class ClipperDifference : public testing::TestWithParam<DifferenceCase> {};

TEST_P(ClipperDifference, AreaPathCountAndOrientation) {
  const DifferenceCase& c = GetParam();
  engine::LogCapture log;
  Paths64 out = Difference(c.subject, c.clip);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(out.size(), c.paths);
  EXPECT_DOUBLE_EQ(Area(out), c.area);
  // Every hole is preceded by a path that contains it: its outer comes first.
  for (size_t i = 0; i < out.size(); ++i) {
    if (Area(out[i]) < 0) {
      ASSERT_GT(i, 0u);
      EXPECT_GT(Area(out[i - 1]), 0) << "hole " << i << " does not follow an outer";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipperDifference,
    testing::Values(
        DifferenceCase{"HoleInSquare", {Square(0, 0, 10)}, {Square(3, 3, 4)}, 84.0, 2},
        DifferenceCase{
            "StripCutsInTwo", {Square(0, 0, 10)}, {Path64{{-1, 4}, {11, 4}, {11, 6}, {-1, 6}}}, 80.0, 2},
        DifferenceCase{"ClipCoversSubject", {Square(2, 2, 2)}, {Square(0, 0, 10)}, 0.0, 0},
        DifferenceCase{"DisjointClip", {Square(0, 0, 10)}, {Square(20, 20, 5)}, 100.0, 1},
        // Non-zero: two same-wound overlapping squares are one region, not a region with a hole.
        DifferenceCase{
            "NonZeroUnionOfSubjects", {Square(0, 0, 10), Square(5, 0, 10)}, {Square(100, 0, 1)}, 150.0, 1},
        // A clockwise clip square still cuts under the non-zero rule.
        DifferenceCase{"ClockwiseClip", {Square(0, 0, 10)}, {Reversed(Square(0, 0, 5))}, 75.0, 1}),
    [](const testing::TestParamInfo<DifferenceCase>& info) { return std::string(info.param.name); });

TEST(ClipperAdapter, DifferenceFlattensIslandsAfterTheirHoles) {
  // A ring with an island in its hole; the clip punches a hole into the island and one into the ring.
  Paths64 subject = {Square(0, 0, 100), Reversed(Square(20, 20, 60)), Square(40, 40, 20)};
  Paths64 clip = {Square(45, 45, 10), Square(5, 5, 5)};
  Paths64 out = Difference(subject, clip);
  ASSERT_EQ(out.size(), 5u);
  // outer, its two holes, then the island and the island's hole.
  EXPECT_GT(Area(out[0]), 0);
  EXPECT_LT(Area(out[1]), 0);
  EXPECT_LT(Area(out[2]), 0);
  EXPECT_GT(Area(out[3]), 0);
  EXPECT_LT(Area(out[4]), 0);
  EXPECT_DOUBLE_EQ(Area(out[0]), 10000.0);
  EXPECT_DOUBLE_EQ(Area(out[3]), 400.0);
  EXPECT_DOUBLE_EQ(Area(out[4]), -100.0);
  EXPECT_TRUE(Inside({50, 50}, out[4]));
  EXPECT_TRUE(Inside({41, 41}, out[3]));
  EXPECT_DOUBLE_EQ(Area(out), 10000.0 - 3600.0 - 25.0 + 400.0 - 100.0);
}

TEST(ClipperAdapter, DifferenceKeepsCollinearVertices) {
  // The midpoints on the square's edges survive an unrelated clip.
  Path64 subject = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}};
  Paths64 out = Difference({subject}, {Square(50, 50, 1)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), subject.size());
  std::set<std::pair<int64_t, int64_t>> got;
  for (const Point64& p : out[0]) got.insert({p.X, p.Y});
  EXPECT_TRUE(got.count({5, 0}) && got.count({10, 5}));
}

TEST(ClipperAdapter, DifferenceRefusesOutOfRangeCoordinates) {
  const int64_t huge[] = {PolygonCut::kMaxCoordinate + 1, std::numeric_limits<int64_t>::min(),
                          std::numeric_limits<int64_t>::max()};
  for (int64_t v : huge) {
    engine::LogCapture log;
    Path64 bad = Square(0, 0, 10);
    bad[1] = {v, 0};
    EXPECT_TRUE(Difference({bad}, {Square(2, 2, 2)}).empty());
    EXPECT_TRUE(log.Contains("subject path 0 point 1", engine::LogLevel::Error)) << v;
    EXPECT_TRUE(Difference({Square(0, 0, 10)}, {Square(0, 0, 1), bad}).empty());
    EXPECT_TRUE(log.Contains("clip path 1 point 1", engine::LogLevel::Error)) << v;
  }
  // At the bound itself the library still works.
  const int64_t edge = PolygonCut::kMaxCoordinate;
  Paths64 out = Difference({Path64{{0, 0}, {edge, 0}, {edge, edge}, {0, edge}}}, {Square(0, 0, 10)});
  EXPECT_EQ(out.size(), 1u);
}

// ---- simplification ----

namespace {

// Deterministic noisy ring: radius r with radial noise up to `noise`.
Path64 NoisyRing(int count, double r, double noise, uint32_t seed) {
  Path64 p;
  uint32_t s = seed;
  for (int i = 0; i < count; ++i) {
    s = s * 1664525u + 1013904223u;
    double jitter = (static_cast<double>(s >> 8) / 16777216.0 * 2 - 1) * noise;
    double a = 2 * M_PI * i / count;
    p.push_back({static_cast<int64_t>(std::llround((r + jitter) * std::cos(a))),
                 static_cast<int64_t>(std::llround((r + jitter) * std::sin(a)))});
  }
  return p;
}

bool IsSubsequence(const Path64& part, const Path64& whole) {
  size_t j = 0;
  for (const Point64& p : whole) {
    if (j < part.size() && part[j] == p) ++j;
  }
  return j == part.size();
}

}  // namespace

struct SimplifyCase {
  int count;
  double radius, noise, epsilon;
};

class ClipperSimplify : public testing::TestWithParam<SimplifyCase> {};

TEST_P(ClipperSimplify, ResultIsStableSubsetWithNoVertexLeftWithinEpsilon) {
  const SimplifyCase& c = GetParam();
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    Path64 in = NoisyRing(c.count, c.radius, c.noise, seed);
    Path64 out = PolygonCut::SimplifyPath(in, c.epsilon);
    ASSERT_GE(out.size(), 2u);
    EXPECT_LE(out.size(), in.size());
    EXPECT_TRUE(IsSubsequence(out, in));
    // The stopping rule: every vertex kept deviates by more than epsilon from its neighbours' line.
    if (out.size() > 2) {
      for (size_t i = 0; i < out.size(); ++i) {
        const Point64& prev = out[(i + out.size() - 1) % out.size()];
        const Point64& next = out[(i + 1) % out.size()];
        EXPECT_GT(DistanceSquaredToLine(out[i], prev, next), c.epsilon * c.epsilon) << "vertex " << i;
      }
    }
    EXPECT_EQ(PolygonCut::SimplifyPath(out, c.epsilon), out) << "second pass changed the path";
  }
}

INSTANTIATE_TEST_SUITE_P(Rings, ClipperSimplify,
                         testing::Values(SimplifyCase{200, 100000, 50, 100},
                                         SimplifyCase{200, 100000, 500, 100}, SimplifyCase{60, 1000, 5, 2.5},
                                         SimplifyCase{500, 1e7, 1e4, 1e3}, SimplifyCase{40, 100000, 0, 0}),
                         [](const testing::TestParamInfo<SimplifyCase>& info) {
                           return std::to_string(info.param.count) + "Points_" + std::to_string(info.index);
                         });

TEST(ClipperAdapter, SimplifyDropsExactlyTheMidpointsWithinEpsilon) {
  // A 12-gon with one point between each pair of corners, pushed outward by a chosen amount: the
  // points within epsilon of their chord go, the others stay, the corners always stay.
  const double r = 1e6, eps = 1000;
  const double offsets[] = {0, 300, 999, 1001, 3000, 20000};
  Path64 in;
  std::set<size_t> expectDropped;
  for (int k = 0; k < 12; ++k) {
    double a0 = 2 * M_PI * k / 12, a1 = 2 * M_PI * (k + 1) / 12;
    Point64 c0{std::llround(r * std::cos(a0)), std::llround(r * std::sin(a0))};
    Point64 c1{std::llround(r * std::cos(a1)), std::llround(r * std::sin(a1))};
    double mx = (c0.X + c1.X) / 2.0, my = (c0.Y + c1.Y) / 2.0;
    double nx = std::cos((a0 + a1) / 2), ny = std::sin((a0 + a1) / 2);
    double off = offsets[k % 6];
    in.push_back(c0);
    Point64 mid{std::llround(mx + nx * off), std::llround(my + ny * off)};
    if (DistanceSquaredToLine(mid, c0, c1) <= eps * eps) expectDropped.insert(in.size());
    in.push_back(mid);
  }
  ASSERT_EQ(expectDropped.size(), 6u);  // offsets 0, 300 and 999, twice round
  Path64 out = PolygonCut::SimplifyPath(in, eps);
  Path64 expected;
  for (size_t i = 0; i < in.size(); ++i) {
    if (!expectDropped.count(i)) expected.push_back(in[i]);
  }
  EXPECT_EQ(out, expected);
}

TEST(ClipperAdapter, SimplifyCollapsesThinSlivers) {
  const double eps = 10;
  // A needle 4 units wide and 10000 long, and a flat quad: both fall to two points.
  Paths64 in = {Path64{{0, 0}, {5000, 2}, {10000, 0}, {5000, -2}},
                Path64{{0, 0}, {100, 1}, {200, 0}, {300, 1}, {400, 0}, {200, -3}}};
  Paths64 out = PolygonCut::SimplifyPaths(in, eps);
  ASSERT_EQ(out.size(), 2u);
  for (const Path64& p : out) EXPECT_EQ(p.size(), 2u);
}

TEST(ClipperAdapter, SimplifyLeavesShortPathsAndOpenEndsAlone) {
  Path64 triangle = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(PolygonCut::SimplifyPath(triangle, 1e9), triangle);
  // An open, nearly straight run keeps both of its ends.
  Path64 run = {{0, 0}, {100, 1}, {200, -1}, {300, 0}, {400, 1}};
  Path64 open = PolygonCut::SimplifyPath(run, 10, false);
  EXPECT_EQ(open, (Path64{{0, 0}, {400, 1}}));
  // Closed, the same run may lose an end.
  EXPECT_EQ(PolygonCut::SimplifyPath(run, 10, true).size(), 2u);
}

TEST(ClipperAdapter, SimplifyRefusesBadEpsilon) {
  Path64 square = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (double eps : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
    engine::LogCapture log;
    EXPECT_EQ(PolygonCut::SimplifyPaths({square}, eps), Paths64{square});
    EXPECT_TRUE(log.Contains("epsilon", engine::LogLevel::Error)) << eps;
  }
}

namespace {

// The simplification walk written the plain way, finding neighbours by scanning removed flags:
// the shipped walk must give exactly this, vertex for vertex.
Path64 ScanningSimplify(const Path64& path, double epsilon, bool isClosed) {
  const size_t n = path.size();
  if (n < 4) return path;
  const double epsSqr = epsilon * epsilon;
  const size_t high = n - 1;
  std::vector<bool> removed(n, false);
  std::vector<double> d(n);
  // Coinciding neighbours count as no deviation, as in the library's own rule.
  auto dist = [&](size_t i, size_t a, size_t b) {
    return path[a] == path[b] ? 0.0 : DistanceSquaredToLine(path[i], path[a], path[b]);
  };
  auto nextLive = [&](size_t i) {
    do i = (i + 1) % n;
    while (removed[i]);
    return i;
  };
  auto priorLive = [&](size_t i) {
    do i = (i + n - 1) % n;
    while (removed[i]);
    return i;
  };
  constexpr double kKeep = std::numeric_limits<double>::max();
  d[0] = isClosed ? dist(0, high, 1) : kKeep;
  d[high] = isClosed ? dist(high, high - 1, 0) : kKeep;
  for (size_t i = 1; i < high; ++i) d[i] = dist(i, i - 1, i + 1);
  auto recompute = [&](size_t i, size_t a, size_t b) {
    if (isClosed || (i != 0 && i != high)) d[i] = dist(i, a, b);
  };
  size_t curr = 0;
  for (;;) {
    if (d[curr] > epsSqr) {
      const size_t start = curr;
      do curr = nextLive(curr);
      while (curr != start && d[curr] > epsSqr);
      if (curr == start) break;
    }
    size_t prior = priorLive(curr), next = nextLive(curr);
    if (next == prior) break;
    size_t prior2;
    if (d[next] < d[curr]) {
      prior2 = prior;
      prior = curr;
      curr = next;
      next = nextLive(next);
    } else {
      prior2 = priorLive(prior);
    }
    removed[curr] = true;
    curr = next;
    next = nextLive(next);
    recompute(curr, prior, next);
    recompute(prior, prior2, curr);
  }
  Path64 out;
  for (size_t i = 0; i < n; ++i)
    if (!removed[i]) out.push_back(path[i]);
  return out;
}

}  // namespace

TEST(ClipperAdapter, SimplifyMatchesTheScanningWalkAtEverySize) {
  // Smooth, noisy and jagged rings (teeth deeper than epsilon), closed and open.
  for (int count : {5, 50, 500, 5000}) {
    for (double noise : {0.0, 800.0, 3000.0, 20000.0}) {
      for (uint32_t seed = 1; seed <= 3; ++seed) {
        const Path64 in = NoisyRing(count, 150000, noise, seed * 7 + static_cast<uint32_t>(count));
        for (bool closed : {true, false}) {
          EXPECT_EQ(PolygonCut::SimplifyPath(in, 2000, closed), ScanningSimplify(in, 2000, closed))
              << count << " points, noise " << noise << ", seed " << seed << (closed ? " closed" : " open");
        }
      }
    }
  }
}
