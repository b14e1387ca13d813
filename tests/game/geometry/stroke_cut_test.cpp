#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/polygon_decomposition.h"
#include "game/geometry/clipper_adapter.h"
#include "game/geometry/physic_line_builder.h"
#include "game/geometry/vector_ex.h"

namespace {

PolygonCut::Path64 WorldSquare(float x0, float y0, float size) {
  return {VectorEx::ToVector2i(engine::Vec2{x0, y0}), VectorEx::ToVector2i(engine::Vec2{x0 + size, y0}),
          VectorEx::ToVector2i(engine::Vec2{x0 + size, y0 + size}),
          VectorEx::ToVector2i(engine::Vec2{x0, y0 + size})};
}

engine::PolygonPaths ToWorld(const PolygonCut::Paths64& paths) {
  engine::PolygonPaths out;
  for (const auto& path : paths) {
    std::vector<engine::Vec2> p;
    for (const PolygonCut::Point64& q : path) p.push_back(VectorEx::ToVector2f(q));
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

// A stroke cut out of a board: what remains is triangulated and split into convex polygons whose area
// matches the clipping area, whether the stroke crosses the board, bites its edge or makes a hole.
TEST(StrokeCut, ConvexPolygonsKeepTheClippedArea) {
  struct Stroke {
    engine::Vec2 from, to;
  };
  const Stroke strokes[] = {
      {{-1, 2}, {6, 2.5f}}, {{4, 4}, {3, 3.2f}}, {{2, 2}, {2.05f, 2}}, {{-1.5f, -1.5f}, {0.5f, 0.2f}}};
  for (const Stroke& s : strokes) {
    PhysicLineBuilder line;
    line.BuildPoint(s.from);
    line.BuildLine(s.from, s.to);
    PolygonCut::Paths64 remains =
        PolygonCut::Difference({WorldSquare(-1, -1, 7)}, {PolygonCut::Path64(*line.GetVertices())});
    ASSERT_FALSE(remains.empty());
    const double clipArea = PolygonCut::Area(remains) / 1e10;  // square clipping units per square unit
    ASSERT_GT(clipArea, 1.0);
    const engine::PolygonPaths world = ToWorld(remains);
    EXPECT_NEAR(engine::TotalArea(world), clipArea, clipArea * 1e-5);
    const engine::ConvexDecomposition d = engine::DecomposeConvex(world);
    EXPECT_EQ(d.droppedPolygons, 0);
    double convexArea = 0;
    for (const auto& poly : d.polygons) {
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        convexArea += (double(poly[j].x) * poly[i].y - double(poly[i].x) * poly[j].y) / 2;
      }
    }
    EXPECT_NEAR(convexArea, clipArea, clipArea * 1e-5);
  }
}
