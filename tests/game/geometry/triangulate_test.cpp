/*
 * Checks the ear-cutting triangulator in two ways. A table compares the index list of
 * Triangulate::Execute literally with hand-written lists or with Fan, so the order of triangles
 * matters there. The concave outlines are judged by geometry instead: triangle count, winding,
 * emptiness and total area, with SignedArea as the independent measure. The last test pins down
 * the containment rule that those geometric checks rely on.
 */
#include "game/geometry/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/geometry/physic_line_builder.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Regular polygon, clockwise when `clockwise`.
std::vector<Vec3> Regular(int n, bool clockwise) {
  std::vector<Vec3> v;
  for (int i = 0; i < n; ++i) {
    // The sign of the angle step alone sets the winding: with n = 4 and clockwise, the points run
    // (3, 0), (0, -3), (-3, 0), (0, 3).
    float a = (clockwise ? -1.0f : 1.0f) * 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    v.push_back({3.0f * std::cos(a), 3.0f * std::sin(a), 0.0f});
  }
  return v;
}

// Builds the list expected for a convex outline, where each triangle starts at vertex 0: n = 5
// gives 0 1 2, 0 2 3, 0 3 4. Fewer than three vertices give an empty list.
std::vector<int> Fan(int n) {
  std::vector<int> t;
  for (int i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
  return t;
}

double SignedArea(const std::vector<Vec3>& v) {
  double a = 0;
  // j trails i by one and starts at the last vertex, so the closing edge is counted too. The sum
  // is negative for clockwise outlines: the L below gives -3.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    a += (double(v[j].x) * v[i].y - double(v[i].x) * v[j].y);
  return a / 2;
}

}  // namespace

struct EarCase {
  const char* name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
};

class TriangulateExecute : public testing::TestWithParam<EarCase> {};

TEST_P(TriangulateExecute, GivesTheExpectedTriangles) {
  const EarCase& c = GetParam();
  // Both values of the flag must give the same list for every row.
  EXPECT_EQ(Triangulate::Execute(c.vertices, false), c.triangles);
  EXPECT_EQ(Triangulate::Execute(c.vertices, true), c.triangles);
}

// Winding decides the result from four vertices up: clockwise outlines are cut, counter-clockwise
// ones give nothing. Exactly three vertices come back as 0 1 2 whatever their winding, even when
// collinear.
INSTANTIATE_TEST_SUITE_P(
    Table, TriangulateExecute,
    testing::Values(EarCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3}},
                    EarCase{"CounterClockwiseSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}},
                    EarCase{"CounterClockwiseTriangle", {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}},
                    EarCase{"CollinearTriangle", {{0, 0}, {1, 1}, {2, 2}}, {0, 1, 2}},
                    EarCase{"TwoPoints", {{0, 0}, {1, 0}}, {}}, EarCase{"Nothing", {}, {}},
                    EarCase{"ClockwisePentagon", Regular(5, true), Fan(5)},
                    EarCase{"ClockwiseTwelveGon", Regular(12, true), Fan(12)},
                    EarCase{"CounterClockwiseHexagon", Regular(6, false), {}}),
    [](const testing::TestParamInfo<EarCase>& info) { return std::string(info.param.name); });

TEST(TriangulateEar, EraserPointOutlineGivesEighteenTriangles) {
  PhysicLineBuilder b;
  b.BuildPoint({0, 0});
  EXPECT_EQ(Triangulate::Execute(*b.GetDefaultVertices(), false).size(), 18u * 3u);
}

TEST(TriangulateEar, ConcaveClockwiseOutlinesAreCoveredExactly) {
  const std::vector<std::vector<Vec3>> shapes = {
      // An L and an arrow head, clockwise.
      {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}},
      {{0, 0}, {1, 3}, {2, 0}, {1, 1}},
      // A comb with three teeth.
      {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 0}},
  };
  for (const auto& shape : shapes) {
    const std::vector<int> t = Triangulate::Execute(shape, false);
    // n - 2 triangles are required, so the L with 6 vertices needs 12 indices. Stopping here on a
    // mismatch also keeps the loop from reading past an incomplete triple.
    ASSERT_EQ(t.size(), (shape.size() - 2) * 3);
    double area = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vec2 a = shape[t[i]].xy(), b = shape[t[i + 1]].xy(), c = shape[t[i + 2]].xy();
      EXPECT_TRUE(Triangulate::TriangleIsClockwise(a, b, c));
      area += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x)) / 2;
      // The triangle's own corners are among these points, so this passes only because containment
      // is strict.
      for (const Vec3& p : shape) EXPECT_FALSE(Triangulate::TriangleContainsPoint(a, b, c, p.xy()));
    }
    // Equal totals rule out gaps and overlaps that the count would miss. The comb must reach 5 * 3
    // minus two notches of 1 * 2, which is 11.
    EXPECT_DOUBLE_EQ(area, std::fabs(SignedArea(shape)));
  }
}

TEST(TriangulateEar, ContainmentExcludesEdgesAndCorners) {
  // A right triangle whose long side is x + y = 2, so the probe (1, 1) lies exactly on that edge
  // and (0, 1) on the left one.
  const Vec2 a{0, 0}, b{0, 2}, c{2, 0};
  struct Probe {
    Vec2 p;
    bool inside;
  };
  for (Probe probe :
       {Probe{{0.5f, 0.5f}, true}, Probe{{0, 1}, false}, Probe{{1, 1}, false}, Probe{{0, 0}, false},
        Probe{{2, 0}, false}, Probe{{3, 3}, false}, Probe{{-0.1f, 0.5f}, false}}) {
    EXPECT_EQ(Triangulate::TriangleContainsPoint(a, b, c, probe.p), probe.inside)
        << probe.p.x << ", " << probe.p.y;
    EXPECT_EQ(Triangulate::TriangleContainsPoint(a, c, b, probe.p), probe.inside) << "either winding";
  }
  EXPECT_TRUE(Triangulate::TriangleIsClockwise(a, b, c));
  EXPECT_FALSE(Triangulate::TriangleIsClockwise(a, c, b));
}
