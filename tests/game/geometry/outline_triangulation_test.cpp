// Triangles and convex pieces of erased outlines, checked against the clipper's own area: jagged
// and random outlines at several sizes and scales, with holes, islands in holes and touching rings.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/physics/monotone_triangulation.h"
#include "engine/physics/polygon_decomposition.h"
#include "game/geometry/clipper_adapter.h"
#include "game/geometry/vector_ex.h"

namespace {

using PolygonCut::Path64;
using PolygonCut::Paths64;

constexpr double kUnits = 100000;  // clipping units per world unit

uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}
double Uniform(uint32_t& s) { return static_cast<double>(Next(s)) / 16777216.0; }

// A ring round (cx, cy) in world units: every other vertex dented by `tooth` (jagged), or each
// radius drawn at random between 0.4 and 1 of r.
Path64 Ring(int n, double cx, double cy, double r, double tooth, uint32_t* random, bool clockwise = false) {
  Path64 p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n * (clockwise ? -1 : 1);
    const double radius = random ? r * (0.4 + 0.6 * Uniform(*random)) : r - ((i % 2) ? tooth : 0);
    p.push_back({std::llround((cx + radius * std::cos(a)) * kUnits),
                 std::llround((cy + radius * std::sin(a)) * kUnits)});
  }
  return p;
}

Path64 Square(double x, double y, double size) {
  auto u = [](double v) { return static_cast<int64_t>(std::llround(v * kUnits)); };
  return {{u(x), u(y)}, {u(x + size), u(y)}, {u(x + size), u(y + size)}, {u(x), u(y + size)}};
}

engine::PolygonPaths ToWorld(const Paths64& paths) {
  engine::PolygonPaths out;
  for (const Path64& path : paths) {
    std::vector<engine::Vec2> p;
    for (const PolygonCut::Point64& q : path) p.push_back(VectorEx::ToVector2f(q));
    out.push_back(std::move(p));
  }
  return out;
}

double SignedArea(const std::vector<engine::Vec2>& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return a / 2;
}

struct Outline {
  std::string name;
  Paths64 paths;  // the clipper's output, as an erasable holds it
  bool simple;    // no two rings touch: the sweep must take it on its own
};

// Shapes as the erasable holds them: the start outline, then bites of round strokes.
std::vector<Outline> Outlines() {
  std::vector<Outline> out;
  uint32_t seed = 99;
  for (int n : {16, 100, 1000, 4000}) {
    for (double scale : {0.05, 1.0, 8.0}) {
      const std::string size = std::to_string(n) + "_x" + std::to_string(static_cast<int>(scale * 100));
      const double tooth = std::max(0.05 * scale, 0.0005);
      out.push_back(
          {"Jagged" + size, PolygonCut::Difference({Ring(n, 0, 0, scale, tooth, nullptr)}, {}), true});
      out.push_back({"Random" + size, PolygonCut::Difference({Ring(n, 1, -2, scale, 0, &seed)}, {}), true});
      // A hole, and an island inside the hole.
      out.push_back({"Holed" + size,
                     PolygonCut::Difference({Ring(n, 0, 0, scale, tooth, nullptr),
                                             Ring(n / 2 + 3, 0, 0, 0.5 * scale, 0, &seed, true),
                                             Ring(n / 4 + 3, 0, 0, 0.2 * scale, 0, &seed)},
                                            {}),
                     true});
      // Bitten by a few strokes, as a held finger leaves it.
      Paths64 bitten = {Ring(n, 0, 0, scale, tooth, nullptr)};
      for (int k = 0; k < 4; ++k) {
        const double a = 2 * M_PI * Uniform(seed);
        bitten = PolygonCut::Difference(
            bitten, {Ring(20, scale * std::cos(a), scale * std::sin(a), 0.3 * scale, 0, nullptr)});
      }
      out.push_back({"Bitten" + size, bitten, false});
    }
  }
  // Rings that touch: the sweep hands these on, and the result must be as good.
  out.push_back({"TouchingCorners", PolygonCut::Difference({Square(0, 0, 1), Square(1, 1, 1)}, {}), false});
  out.push_back(
      {"HoleTouchingItsOuter",
       PolygonCut::Difference({Square(0, 0, 4)}, {Path64{{0, 200000}, {100000, 100000}, {100000, 300000}}}),
       false});
  out.push_back(
      {"IslandTouchingItsHole",
       PolygonCut::Difference(
           {Square(0, 0, 4), Path64{{100000, 100000}, {100000, 300000}, {300000, 300000}, {300000, 100000}},
            Path64{{100000, 100000}, {200000, 150000}, {150000, 200000}}},
           {}),
       false});
  return out;
}

}  // namespace

class OutlineTriangulation : public testing::TestWithParam<Outline> {};

TEST_P(OutlineTriangulation, TrianglesAndPolygonsHaveTheClippersAreaAndSuitBox2D) {
  const Outline& c = GetParam();
  ASSERT_FALSE(c.paths.empty());
  const double clipArea = PolygonCut::Area(c.paths) / (kUnits * kUnits);
  ASSERT_GT(clipArea, 0);
  const engine::PolygonPaths world = ToWorld(c.paths);
  // The float conversion moves each point by up to half a float step.
  const double tolerance = clipArea * 1e-5;

  if (c.simple) {
    EXPECT_TRUE(engine::TriangulateMonotone(world).has_value()) << "the sweep refused a plain outline";
  }

  const engine::Triangulation t = engine::Triangulate(world);
  ASSERT_TRUE(t.error.empty()) << t.error;
  EXPECT_NEAR(engine::TotalArea(t), clipArea, tolerance);
  for (size_t i = 0; i + 2 < t.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(static_cast<size_t>(t.indices[i + k]), t.vertices.size());
    const engine::Vec2 a = t.vertices[t.indices[i]], b = t.vertices[t.indices[i + 1]],
                       d = t.vertices[t.indices[i + 2]];
    EXPECT_GE((double(b.x) - a.x) * (double(d.y) - a.y) - (double(b.y) - a.y) * (double(d.x) - a.x), 0)
        << "triangle " << i / 3;
  }

  const engine::ConvexDecomposition d = engine::DecomposeConvex(world);
  ASSERT_TRUE(d.error.empty()) << d.error;
  b2World physics(b2Vec2(0, -10));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = physics.CreateBody(&def);
  double area = 0;
  for (const auto& poly : d.polygons) {
    ASSERT_GE(poly.size(), 3u);
    ASSERT_LE(poly.size(), static_cast<size_t>(b2_maxPolygonVertices));
    for (size_t i = 0; i < poly.size(); ++i) {
      const engine::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()], r = poly[(i + 2) % poly.size()];
      EXPECT_GT(engine::Vec2::Cross(q - p, r - q), 0.0f) << "corner not strictly convex";
      EXPECT_GE((q - p).Length(), 0.5f * b2_linearSlop) << "points within the weld distance";
    }
    // Exactly what Set keeps: nothing welded, nothing reordered, enough area.
    const auto accepted = engine::Box2DPolygon(poly);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(*accepted, poly);
    std::vector<b2Vec2> v;
    for (engine::Vec2 p : poly) v.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    body->CreateFixture(&shape, 1.0f);
    area += SignedArea(poly);
  }
  // Box2D welds points closer than half a linear slop, which changes the outline itself; where no
  // edge is that short, the polygons keep the whole area but for slivers too thin to carry mass.
  float shortest = std::numeric_limits<float>::max();
  for (const auto& ring : world) {
    for (size_t i = 0; i < ring.size(); ++i)
      shortest = std::min(shortest, engine::Vec2::Distance(ring[i], ring[(i + 1) % ring.size()]));
  }
  if (shortest > 2 * b2_linearSlop) {
    EXPECT_NEAR(area, clipArea, tolerance);
  } else {
    EXPECT_LE(area, clipArea + tolerance);
  }
  physics.Step(1.0f / 60.0f, 8, 3);
}

INSTANTIATE_TEST_SUITE_P(ErasedShapes, OutlineTriangulation, testing::ValuesIn(Outlines()),
                         [](const testing::TestParamInfo<Outline>& info) { return info.param.name; });

// The sweep takes only what it can do exactly and hands the rest on.
TEST(MonotoneTriangulation, RefusesCrossingAndTouchingRings) {
  using engine::Vec2;
  const std::vector<std::vector<std::vector<Vec2>>> refused = {
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}},                                    // a bow tie
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},  // corners touching
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0}, {3, 1}, {1, 1}}},  // a vertex on another ring's edge
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},  // one ring twice
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {5, 1}, {5, 2}, {1, 2}}},  // rings crossing
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(engine::TriangulateMonotone(refused[i]).has_value()) << "case " << i;
    const engine::Triangulation t = engine::Triangulate(refused[i]);
    EXPECT_TRUE(t.error.empty()) << "case " << i << ": " << t.error;
  }
  // A square with a square hole, given either way round: even-odd, so a hole whatever its winding.
  for (bool reversed : {false, true}) {
    std::vector<Vec2> hole = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    if (reversed) hole = {hole.rbegin(), hole.rend()};
    const auto t = engine::TriangulateMonotone({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, hole});
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->indices.size(), 8u * 3u);
  }
}
