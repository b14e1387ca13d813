/*
 * Feeds polygon outlines to Triangulate, DecomposeConvex and Box2DPolygon and compares the results
 * with known areas and with Box2D itself. The shared helpers build rings, measure signed area,
 * test points under the even-odd rule and load the pieces into a real b2World. A decomposition
 * passes when its pieces are strictly convex, have three to eight corners, add up to the expected
 * area and come back from b2PolygonShape::Set unchanged. Later tests turn to slivers, non-finite
 * points, empty input and generated outlines, where pieces may be dropped as long as the result
 * counts them.
 */
#include "engine/physics/polygon_decomposition.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using engine::PolygonPaths;
using engine::Vec2;

namespace {

// Counter-clockwise for positive w and h, which are sizes and not the opposite corner: Rect(3, 3,
// 4, 4) ends at (7, 7).
std::vector<Vec2> Rect(float x0, float y0, float w, float h) {
  return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
}

std::vector<Vec2> Reversed(std::vector<Vec2> p) { return {p.rbegin(), p.rend()}; }

// Star-like ring: alternating radii make it concave.
std::vector<Vec2> Star(int n, float inner, float outer, Vec2 c = {0, 0}) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    // Equal radii turn the star into a regular polygon, which is how the hundred-gon, octagon and
    // nine-gon cases are made. An odd n puts two outer points next to each other where the ring
    // closes.
    float r = (i % 2) ? inner : outer;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return p;
}

// Counts the edges crossed by a ray going right from p, over the edges of all paths together, so a
// point inside both an outer ring and its hole flips twice and ends up outside.
bool InsideEvenOdd(Vec2 p, const PolygonPaths& paths) {
  bool in = false;
  for (const auto& poly : paths) {
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Vec2 a = poly[i], b = poly[j];
      // The first test is true only when the edge's ends lie on different sides of p.y. Horizontal
      // edges fail it, so the division by b.y - a.y never sees zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) in = !in;
    }
  }
  return in;
}

// Signed shoelace sum: counter-clockwise rings come out positive and clockwise ones negative, so a
// piece wound the wrong way lowers a total instead of adding to it.
double PolygonArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return a / 2;
}

// Hands every poly to Box2D as fixtures; a poly Box2D refuses aborts the test binary.
void MakeFixtures(const engine::ConvexDecomposition& d) {
  b2World world(b2Vec2(0, -10));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  for (const auto& poly : d.polygons) {
    std::vector<b2Vec2> v;
    for (Vec2 p : poly) v.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    // Set keeps the poly exactly: same count and order, so nothing was welded or reordered.
    ASSERT_EQ(shape.m_count, static_cast<int32>(poly.size()));
    for (int32 i = 0; i < shape.m_count; ++i) {
      // Compared by index and without a tolerance, so a poly that starts at a different corner
      // than Set chooses fails here even if the outline is the same.
      EXPECT_EQ(shape.m_vertices[i].x, poly[i].x);
      EXPECT_EQ(shape.m_vertices[i].y, poly[i].y);
    }
    body->CreateFixture(&shape, 1.0f);
  }
  // One step takes the body, with its mass built from the fixtures, through the solver. A
  // decomposition without polygons still gets here, as a body with no fixtures.
  world.Step(1.0f / 60.0f, 8, 3);
}

void ExpectConvexPolygons(const engine::ConvexDecomposition& d) {
  for (const auto& poly : d.polygons) {
    // A failed ASSERT leaves this helper but not the test that called it, so callers carry on with
    // their own checks.
    ASSERT_GE(poly.size(), 3u);
    ASSERT_LE(poly.size(), 8u);
    for (size_t i = 0; i < poly.size(); ++i) {
      Vec2 a = poly[i], b = poly[(i + 1) % poly.size()], c = poly[(i + 2) % poly.size()];
      EXPECT_GT(Vec2::Cross(b - a, c - b), 0.0f) << "corner " << i << " is not strictly convex";
    }
  }
}

}  // namespace

struct ShapeCase {
  const char* name;
  PolygonPaths paths;
  double area;
  // An upper limit rather than an exact count, so a better merge of triangles still passes.
  size_t maxPolygons;
};

class PolygonDecomposition : public testing::TestWithParam<ShapeCase> {};

TEST_P(PolygonDecomposition, TrianglesAndPolygonsCoverTheShapeExactly) {
  const ShapeCase& c = GetParam();
  engine::Triangulation t = engine::Triangulate(c.paths);
  EXPECT_TRUE(t.error.empty()) << t.error;
  EXPECT_NEAR(engine::TotalArea(t), c.area, c.area * 1e-6);
  EXPECT_NEAR(engine::TotalArea(c.paths), c.area, c.area * 1e-6);
  for (size_t i = 0; i < t.indices.size(); i += 3) {
    Vec2 a = t.vertices[t.indices[i]], b = t.vertices[t.indices[i + 1]], d = t.vertices[t.indices[i + 2]];
    // Zero is allowed, so a triangle may be flat here; strict convexity is asked only of the
    // decomposed polygons further down.
    EXPECT_GE(Vec2::Cross(b - a, d - a), 0.0f) << "triangle " << i / 3 << " is clockwise";
  }

  engine::ConvexDecomposition d = engine::DecomposeConvex(c.paths);
  EXPECT_TRUE(d.error.empty()) << d.error;
  EXPECT_EQ(d.droppedPolygons, 0);
  EXPECT_EQ(d.droppedPoints, 0);
  EXPECT_LE(d.polygons.size(), c.maxPolygons);
  ExpectConvexPolygons(d);
  double area = 0;
  for (const auto& poly : d.polygons) {
    area += PolygonArea(poly);
    // The area sum alone could match with one piece lying in a hole and an equal gap elsewhere.
    // The mean of a convex poly's corners lies inside it, so testing that point against the
    // original paths catches a misplaced piece.
    Vec2 centroid{0, 0};
    for (Vec2 p : poly) centroid += p / static_cast<float>(poly.size());
    EXPECT_TRUE(InsideEvenOdd(centroid, c.paths)) << "poly outside the shape";
  }
  EXPECT_NEAR(area, c.area, c.area * 1e-6);
  MakeFixtures(d);
}

// Expected areas follow from the outlines: the L is 2 + 1 = 3, and a 10 x 10 square less a 4 x 4
// hole is 84, which the keyhole outline must reach as well. The hundred-gon's limit of 17 comes
// from its 98 triangles: an eight-cornered piece holds 6 of them, and 98 / 6 rounds up to 17.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonDecomposition,
    testing::Values(ShapeCase{"Square", {Rect(0, 0, 10, 10)}, 100.0, 1},
                    ShapeCase{"ConcaveL", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0, 3},
                    ShapeCase{"SquareWithHole", {Rect(0, 0, 10, 10), Rect(3, 3, 4, 4)}, 84.0, 8},
                    // Even-odd: a hole wound the same way as its outer is still a hole.
                    ShapeCase{"SameWoundHole", {Rect(0, 0, 10, 10), Reversed(Rect(3, 3, 4, 4))}, 84.0, 8},
                    ShapeCase{"TwoDisjointSquares", {Rect(0, 0, 2, 2), Rect(5, 5, 3, 3)}, 13.0, 2},
                    // One outline through the shared corner of two squares.
                    ShapeCase{"SelfTouchingAtACorner",
                              {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
                              2.0,
                              2},
                    // A square whose outline runs into itself along a slit to reach an inner hole.
                    ShapeCase{"KeyholeTouchingAlongAnEdge",
                              {{{0, 0},
                                {10, 0},
                                {10, 10},
                                {5, 10},
                                {5, 7},
                                {7, 7},
                                {7, 3},
                                {3, 3},
                                {3, 7},
                                {5, 7},
                                {5, 10},
                                {0, 10}}},
                              84.0,
                              8},
                    ShapeCase{"ConvexHundredGon", {Star(100, 5, 5)}, PolygonArea(Star(100, 5, 5)), 17},
                    ShapeCase{
                        "Star", {Star(40, 2, 5, {100, -50})}, PolygonArea(Star(40, 2, 5, {100, -50})), 40}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(PolygonDecompositionInput, SliversAndWeldedPolygonsAreDroppedAndCounted) {
  const PolygonPaths cases[] = {
      {{{0, 0}, {10, 0}, {5, 1e-7f}}},         // needle with almost no area
      {{{0, 0}, {0.001f, 0}, {0, 0.001f}}},    // all three points within Box2D's weld distance
      {{{0, 0}, {1, 0}, {2, 0}, {1, 1e-6f}}},  // flat
  };
  for (const PolygonPaths& paths : cases) {
    engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
    EXPECT_TRUE(d.polygons.empty());
    EXPECT_GE(d.droppedPolygons, 1);
    MakeFixtures(d);
  }
}

TEST(PolygonDecompositionInput, SliverOnAUsefulShapeLosesOnlyTheSliver) {
  // A square with a needle sticking out of its top edge and a point almost on a corner.
  PolygonPaths paths = {
      {{0, 0}, {4, 0}, {4, 4}, {4.0005f, 4.0005f}, {2.001f, 4}, {2, 9}, {1.999f, 4}, {0, 4}}};
  engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
  ExpectConvexPolygons(d);
  double area = 0;
  for (const auto& poly : d.polygons) area += PolygonArea(poly);
  // The needle is 0.002 wide and 5 high, so it holds about 0.005 of area. Losing it stays within
  // the tolerance, while losing a useful part of the square would not.
  EXPECT_NEAR(area, 16.0, 0.02);
  MakeFixtures(d);
}

TEST(PolygonDecompositionInput, NonFinitePointsAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  PolygonPaths paths = {{{0, 0}, {nan, 3}, {10, 0}, {10, 10}, {inf, -inf}, {0, 10}}, {{1, 1}, {nan, nan}}};
  engine::Triangulation t = engine::Triangulate(paths);
  // Counts across paths: two bad points in the square and one in the second path. What remains of
  // that path is a single point, which adds no area.
  EXPECT_EQ(t.droppedPoints, 3);
  EXPECT_NEAR(engine::TotalArea(t), 100.0, 1e-4);
  engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
  EXPECT_EQ(d.droppedPoints, 3);
  ASSERT_EQ(d.polygons.size(), 1u);
  MakeFixtures(d);
}

TEST(PolygonDecompositionInput, EmptyAndDegenerateInputGivesNothing) {
  // No paths, a path without points, a two-point path and one point repeated four times. These
  // count as empty input, so the error text must stay empty too.
  const PolygonPaths cases[] = {{}, {{}}, {{{1, 1}, {2, 2}}}, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}};
  for (const PolygonPaths& paths : cases) {
    engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
    EXPECT_TRUE(d.polygons.empty());
    EXPECT_TRUE(d.error.empty());
    EXPECT_EQ(engine::TotalArea(paths), 0.0);
  }
}

struct Box2DCase {
  const char* name;
  std::vector<Vec2> points;
  bool accepted;
  // Corners left after welding and hulling. Refused cases give 0 here, and the test returns before
  // reading it.
  size_t count;
};

class Box2DPolygonCheck : public testing::TestWithParam<Box2DCase> {};

TEST_P(Box2DPolygonCheck, AcceptsWhatSetTakesAndGivesWhatSetStores) {
  const Box2DCase& c = GetParam();
  std::optional<std::vector<Vec2>> out = engine::Box2DPolygon(c.points);
  ASSERT_EQ(out.has_value(), c.accepted);
  // Refused points must not reach Set below, because its assertions would end the test binary.
  if (!out) return;
  EXPECT_EQ(out->size(), c.count);
  // Set on the original points stores exactly the returned hull.
  std::vector<b2Vec2> v;
  for (Vec2 p : c.points) v.emplace_back(p.x, p.y);
  b2PolygonShape shape;
  shape.Set(v.data(), static_cast<int32>(v.size()));
  ASSERT_EQ(static_cast<size_t>(shape.m_count), out->size());
  for (int32 i = 0; i < shape.m_count; ++i) {
    EXPECT_EQ(shape.m_vertices[i].x, (*out)[i].x);
    EXPECT_EQ(shape.m_vertices[i].y, (*out)[i].y);
  }
}

// Eight and nine corners sit on either side of Box2D's limit of 8. In the Huge case the
// coordinates are finite, but their differences reach 6e38 and overflow a float.
INSTANTIATE_TEST_SUITE_P(
    Table, Box2DPolygonCheck,
    testing::Values(
        Box2DCase{"Square", Rect(0, 0, 1, 1), true, 4},
        Box2DCase{"ClockwiseSquare", Reversed(Rect(0, 0, 1, 1)), true, 4},
        Box2DCase{"PointInsideIsHulled", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true, 4},
        Box2DCase{"CollinearMiddleIsDropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, true, 3},
        Box2DCase{"NearDuplicateIsWelded", {{0, 0}, {1, 0}, {1.001f, 0}, {1, 1}}, true, 3},
        Box2DCase{"Octagon", engine::PolygonPaths{Star(8, 1, 1)}[0], true, 8},
        Box2DCase{"NineIsTooMany", engine::PolygonPaths{Star(9, 1, 1)}[0], false, 0},
        Box2DCase{"TwoPoints", {{0, 0}, {1, 1}}, false, 0},
        Box2DCase{"Collinear", {{0, 0}, {1, 1}, {2, 2}}, false, 0},
        Box2DCase{"WeldedToTwo", {{0, 0}, {0.001f, 0}, {1, 0}}, false, 0},
        Box2DCase{"TinyArea", {{0, 0}, {1, 0}, {0, 0.0000005f}}, false, 0},
        Box2DCase{"NotFinite", {{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}}, false, 0},
        Box2DCase{"Huge", {{-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 3e38f}}, false, 0}),
    [](const testing::TestParamInfo<Box2DCase>& info) { return std::string(info.param.name); });

TEST(PolygonDecompositionInput, RandomOutlinesNeverTripBox2D) {
  // Jittered rings at scales from millimetres to hundreds of metres, some with holes.
  uint32_t s = 12345;
  auto next = [&s] {
    // Unsigned wraparound makes this a generator modulo 2^32, and the fixed seed repeats the same
    // outlines on each run. Dropping the low 8 bits leaves 24, which a float holds exactly, so the
    // result lies in [0, 1).
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  for (int round = 0; round < 300; ++round) {
    const float scale = std::pow(10.0f, -2.5f + 5.0f * next());
    const int n = 3 + static_cast<int>(next() * 60);
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
      // The jitter stays below one slot (0.8 of it), so the angles keep rising around the ring and
      // corners never swap order.
      float a = 2.0f * engine::kPi * (static_cast<float>(i) + 0.8f * next()) / static_cast<float>(n);
      float r = scale * (0.3f + next());
      ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Box2D welds points closer than half a linear slop, which changes the outline itself.
    float closest = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) closest = std::min(closest, Vec2::Distance(ring[i], ring[(i + 1) % n]));
    PolygonPaths paths = {ring};
    // One outline in three gets a star whose tips reach 0.15 of the scale, while ring corners
    // start at 0.3. A long edge of a ring with few corners may still cut through it.
    if (round % 3 == 0) paths.push_back(Star(12, 0.05f * scale, 0.15f * scale));
    engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
    ASSERT_TRUE(d.error.empty()) << d.error;
    ExpectConvexPolygons(d);
    double area = 0;
    for (const auto& poly : d.polygons) area += PolygonArea(poly);
    // Only dropped slivers may leave a gap.
    if (d.droppedPolygons == 0 && closest > 10 * b2_linearSlop && scale > 0.1f) {
      EXPECT_NEAR(area, engine::TotalArea(paths), 1e-4 * area + 1e-9) << round;
    }
    MakeFixtures(d);
  }
}
