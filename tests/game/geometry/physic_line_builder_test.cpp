/*
 * Checks the 20-vertex outline that a touch stroke leaves: a closed shape round a point, or a
 * capsule made of two halves of that shape for a move. BuildPoint and BuildLine replace the
 * outline, which is then read as world vertices, as clipping vertices or as a triangulated mesh. A
 * builder also carries state between calls, since a move that is too short saves its start point
 * and later moves are measured from there. For that reason the helpers use a fresh builder for
 * each expected outline, while the tests of saved starts and kept outlines reuse one.
 */
#include "game/geometry/physic_line_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/geometry/triangulate.h"
#include "game/geometry/vector_ex.h"

using engine::Vec2;
using engine::Vec3;

namespace {

std::vector<Vec3> PointOutline(Vec2 center) {
  PhysicLineBuilder b;
  b.BuildPoint(center);
  return *b.GetDefaultVertices();
}

// A fresh builder has no saved start, so the capsule runs exactly between the arguments. The move
// must be longer than 0.1, or nothing is built and the result is empty.
std::vector<Vec3> Capsule(Vec2 from, Vec2 to) {
  PhysicLineBuilder b;
  b.BuildLine(from, to);
  return *b.GetDefaultVertices();
}

// A move of about 2 units from the origin whose computed direction is exactly `degrees`, found by
// nudging the end point by a few units in the last place.
bool MoveWithExactAngle(float degrees, Vec2& end) {
  // Rounding may leave no end point with the wanted angle near one length, so several are tried.
  for (float length : {2.0f, 1.5f, 2.5f, 3.0f, 1.25f, 3.5f}) {
    const double rad = degrees * M_PI / 180.0;
    const Vec2 base{static_cast<float>(length * std::cos(rad)), static_cast<float>(length * std::sin(rad))};
    // Even k moves x and odd k moves y, by k / 2 float steps in each direction. For example, k = 7
    // tries y three steps up and then three steps down, while k = 0 and 1 test the unchanged base.
    for (int k = 0; k <= 512; ++k) {
      for (int sign : {1, -1}) {
        Vec2 e = base;
        // Alternate which coordinate moves so directions near the axes are reachable too.
        float& coordinate = (k % 2) ? e.y : e.x;
        for (int s = 0; s < k / 2; ++s) coordinate = std::nextafter(coordinate, sign > 0 ? 1e9f : -1e9f);
        // Exact equality is intended: the rounding cases below sit on ties such as 9 degrees,
        // where the smallest deviation would pick another grid step.
        if (PhysicLineBuilder::TouchLineOverlapCheck({0, 0}, e).angle == degrees) {
          end = e;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

TEST(PhysicLineBuilder, StartsWithStrokeSettingsAndNoOutline) {
  PhysicLineBuilder b;
  EXPECT_EQ(b.GetClipType(), ClipType::Sub);
  EXPECT_FLOAT_EQ(b.radius(), 1.075f);
  // The arrays can be dereferenced before the first build; they are empty, not null.
  EXPECT_TRUE(b.GetDefaultVertices()->empty());
  EXPECT_TRUE(b.GetVertices()->empty());
  EXPECT_TRUE(b.GetMesh().vertices.empty());
  EXPECT_TRUE(b.GetMesh().triangles.empty());
  EXPECT_FALSE(b.SavedStartPoint().has_value());
}

TEST(PhysicLineBuilder, PointOutlineVerticesAtTheirPlaces) {
  const std::vector<Vec3> v = PointOutline({0, 0});
  ASSERT_EQ(v.size(), 20u);
  struct Expected {
    int index;
    float x, y;
  };
  // The four samples fix both the starting index and the sense of rotation: index 0 is at the
  // bottom, 5 at the left, 10 at the top and 15 at the right, which is clockwise. The shape is not
  // a true circle, so the numbers are not symmetric.
  for (Expected e : {Expected{0, -0.1f, -1.015f}, Expected{5, -0.745f, 0.0f}, Expected{10, 0.1f, 0.995f},
                     Expected{15, 0.775f, 0.0f}}) {
    EXPECT_NEAR(v[e.index].x, e.x, 1e-6f) << "vertex " << e.index;
    EXPECT_NEAR(v[e.index].y, e.y, 1e-6f) << "vertex " << e.index;
  }
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vec3& p : v) {
    EXPECT_EQ(p.z, 0.0f);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, -0.822f, 5e-4f);
  EXPECT_NEAR(maxX, 0.822f, 5e-4f);
  EXPECT_NEAR(minY, -1.015f, 1e-6f);
  EXPECT_NEAR(maxY, 0.995f, 1e-6f);
  // Clockwise, so the outline's mesh and clipping agree on its inside.
  PhysicLineBuilder b;
  b.BuildPoint({0, 0});
  EXPECT_LT(PolygonCut::Area(*b.GetVertices()), 0.0);
}

TEST(PhysicLineBuilder, ClippingVerticesAreTheWorldVerticesConverted) {
  PhysicLineBuilder b;
  b.BuildPoint({3.25f, -7.5f});
  const auto world = b.GetDefaultVertices();
  const auto clip = b.GetVertices();
  ASSERT_EQ(clip->size(), 20u);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ((*clip)[i], VectorEx::ToVector2i((*world)[i])) << i;
}

struct AccumulationCase {
  Vec2 from, to;
  bool buildsCapsule;
};

class PhysicLineAccumulation : public testing::TestWithParam<AccumulationCase> {};

// The outline pointers are compared first: the same pointer means the move did not rebuild
// anything, while a new one must hold exactly what a fresh builder gives.
TEST_P(PhysicLineAccumulation, MovesOfAtMostATenthLeaveThePointOutline) {
  const AccumulationCase& c = GetParam();
  PhysicLineBuilder b;
  b.BuildPoint(c.from);
  const auto before = b.GetDefaultVertices();
  b.BuildLine(c.from, c.to);
  if (c.buildsCapsule) {
    EXPECT_NE(b.GetDefaultVertices(), before);
    EXPECT_EQ(*b.GetDefaultVertices(), Capsule(c.from, c.to));
    EXPECT_FALSE(b.SavedStartPoint().has_value());
  } else {
    EXPECT_EQ(b.GetDefaultVertices(), before);
    ASSERT_TRUE(b.SavedStartPoint().has_value());
    EXPECT_EQ(*b.SavedStartPoint(), c.from);
  }
}

// The length of the move decides, not its coordinates one by one: (0.07, 0.07) has a squared
// length of 0.0098, under 0.01, and waits, while (-0.3, 0.4) is 0.5 long and builds.
INSTANTIATE_TEST_SUITE_P(
    Boundary, PhysicLineAccumulation,
    testing::Values(
        // 0.1f squared lies just above 0.01f.
        AccumulationCase{{0, 0}, {0.1f, 0}, true},
        // 0.35f - 0.25f lies just below 0.1.
        AccumulationCase{{0.25f, 0}, {0.35f, 0}, false}, AccumulationCase{{0, 0}, {0, -0.1f}, true},
        AccumulationCase{{0, 0}, {0.07f, 0.07f}, false}, AccumulationCase{{5, 5}, {5, 5}, false},
        AccumulationCase{{-2, 1}, {-2.3f, 1.4f}, true}),
    [](const testing::TestParamInfo<AccumulationCase>& info) {
      return std::string(info.param.buildsCapsule ? "Builds_" : "Waits_") + std::to_string(info.index);
    });

TEST(PhysicLineBuilder, ShortMovesAreMeasuredFromTheSavedStart) {
  const Vec2 p0{1, 1};
  PhysicLineBuilder b;
  b.BuildPoint(p0);
  const auto point = b.GetDefaultVertices();
  b.BuildLine(p0, {1.05f, 1});
  // While a start is saved the start argument is ignored: this end is far from {3, 3} but within
  // 0.1 of p0, so nothing is built.
  b.BuildLine({3, 3}, {1.05f, 1.05f});
  // The second end lies about 0.071 from p0, so the start saved by the first short move is still
  // in force.
  EXPECT_EQ(b.GetDefaultVertices(), point);
  EXPECT_EQ(*b.SavedStartPoint(), p0);
  // ...and the capsule runs from p0 once the end is more than 0.1 from it.
  b.BuildLine({1.09f, 1}, {1.6f, 1.2f});
  EXPECT_EQ(*b.GetDefaultVertices(), Capsule(p0, {1.6f, 1.2f}));
  EXPECT_FALSE(b.SavedStartPoint().has_value());
  // A point build also forgets a saved start.
  b.BuildLine({2, 2}, {2.01f, 2});
  ASSERT_TRUE(b.SavedStartPoint().has_value());
  b.BuildPoint({2, 2});
  EXPECT_FALSE(b.SavedStartPoint().has_value());
}

// The step is the angle divided by 18 and rounded, with ties going to the even number: 27 / 18 =
// 1.5 gives 2, 45 / 18 = 2.5 also gives 2, and -171 / 18 = -9.5 gives -10.
struct DirectionCase {
  float degrees;
  int step;  // the direction on the 18-degree grid
};

class PhysicLineDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(PhysicLineDirection, HalvesFollowTheRoundedDirection) {
  const DirectionCase& c = GetParam();
  Vec2 end;
  ASSERT_TRUE(MoveWithExactAngle(c.degrees, end)) << "no move found for " << c.degrees;
  const Vec2 start{0, 0};
  PhysicLineBuilder b;
  b.BuildLine(start, end);
  // The stored touch line keeps the exact angle; rounding affects only which vertices are chosen.
  EXPECT_EQ(b.TouchLine().angle, c.degrees);
  const std::vector<Vec3> capsule = *b.GetDefaultVertices();
  ASSERT_EQ(capsule.size(), 20u);
  const std::vector<Vec3> atStart = PointOutline(start), atEnd = PointOutline(end);
  // Start half: ten indices from 20 - step around the start; end half: ten from 10 - step around the end.
  for (int j = 0; j < 10; ++j) {
    // The added 20 or 30 keeps the index from going negative. Step 2 starts the halves at 18 and
    // 8, and step -5 starts them at 5 and 15, so the two are always ten indices apart and together
    // use each index once.
    EXPECT_EQ(capsule[j], atStart[((20 - c.step) % 20 + j) % 20]) << "start half " << j;
    EXPECT_EQ(capsule[10 + j], atEnd[((30 - c.step) % 20 + j) % 20]) << "end half " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Grid, PhysicLineDirection,
                         testing::Values(DirectionCase{0, 0}, DirectionCase{9, 0}, DirectionCase{-9, 0},
                                         DirectionCase{27, 2}, DirectionCase{36, 2}, DirectionCase{45, 2},
                                         DirectionCase{63, 4}, DirectionCase{99, 6}, DirectionCase{-90, -5},
                                         DirectionCase{-100, -6}, DirectionCase{180, 10},
                                         DirectionCase{170, 9}, DirectionCase{-171, -10}),
                         [](const testing::TestParamInfo<DirectionCase>& info) {
                           // gtest names may not contain a minus sign, so negative angles are
                           // spelled out.
                           const int d = static_cast<int>(info.param.degrees);
                           return (d < 0 ? "Minus" + std::to_string(-d) : std::to_string(d)) + "Degrees";
                         });

TEST(PhysicLineBuilder, ReverseMoveGivesTheSameOutline) {
  const Vec2 pairs[][2] = {{{0, 0}, {3, 1.7f}}, {{-1, 2}, {-1.3f, -2}}, {{4, 4}, {2, 5}}};
  for (const auto& pair : pairs) {
    const std::vector<Vec3> forward = Capsule(pair[0], pair[1]);
    const std::vector<Vec3> back = Capsule(pair[1], pair[0]);
    ASSERT_EQ(forward.size(), 20u);
    // Reversing the move swaps the two halves, so the same points appear ten places later:
    // forward[0] equals back[10].
    for (int i = 0; i < 20; ++i) EXPECT_EQ(forward[i], back[(i + 10) % 20]) << i;
  }
}

TEST(PhysicLineBuilder, LongMoveIsAClockwiseCapsuleCoveringBothEnds) {
  PhysicLineBuilder b;
  b.BuildLine({-4, -3}, {5, 6});
  ASSERT_EQ(b.GetDefaultVertices()->size(), 20u);
  EXPECT_LT(PolygonCut::Area(*b.GetVertices()), 0.0);
  // The capsule adds the move's length times the outline's width across the move.
  PhysicLineBuilder p;
  p.BuildPoint({0, 0});
  // Unit vector across the move (9, 9). Projecting the point outline on it gives the width that
  // the move sweeps.
  const Vec2 normal = Vec2{-1, 1} / std::sqrt(2.0f);
  float lo = 1e9f, hi = -1e9f;
  for (const Vec3& v : *p.GetDefaultVertices()) {
    lo = std::min(lo, Vec2::Dot(v.xy(), normal));
    hi = std::max(hi, Vec2::Dot(v.xy(), normal));
  }
  // Clipping areas are 1e10 times world areas, and the move is sqrt(162), about 12.7, long. The
  // halves are joined on the 18-degree grid, where 45 degrees becomes 36, so the joint is not
  // exactly square to the move and the match is only within 5 percent.
  const double grown =
      std::fabs(PolygonCut::Area(*b.GetVertices())) - std::fabs(PolygonCut::Area(*p.GetVertices()));
  EXPECT_NEAR(grown / 1e10, std::sqrt(162.0) * (hi - lo), 0.05 * std::sqrt(162.0) * (hi - lo));
}

TEST(PhysicLineBuilder, MeshIsTheOutlineWithItsTriangles) {
  PhysicLineBuilder b;
  b.BuildPoint({1, 2});
  const OutlineMesh& mesh = b.GetMesh();
  EXPECT_EQ(mesh.vertices, *b.GetDefaultVertices());
  // A simple outline of n vertices splits into n - 2 triangles, here 20 - 2 = 18.
  EXPECT_EQ(mesh.triangles.size(), 18u * 3u);
  EXPECT_EQ(mesh.triangles, Triangulate::Execute(*b.GetDefaultVertices(), false));
  b.BuildLine({1, 2}, {3, 2});
  const OutlineMesh& again = b.GetMesh();
  // Unlike the vertex arrays, the mesh is one object that is reused, so a reference kept from
  // before the second build shows the new outline.
  EXPECT_EQ(&again, &mesh);
  EXPECT_EQ(again.vertices, *b.GetDefaultVertices());
  EXPECT_FALSE(again.triangles.empty());
}

TEST(PhysicLineBuilder, ReturnedArraysNeverChange) {
  PhysicLineBuilder b;
  b.BuildPoint({0, 0});
  // These handles are held across later builds, so a build has to make new arrays and may not
  // write into the ones already given out.
  const auto world = b.GetDefaultVertices();
  const auto clip = b.GetVertices();
  const std::vector<Vec3> worldCopy = *world;
  const std::vector<PolygonCut::Point64> clipCopy = *clip;
  b.BuildLine({0, 0}, {2, 0});
  b.BuildPoint({5, 5});
  EXPECT_EQ(*world, worldCopy);
  EXPECT_EQ(*clip, clipCopy);
  EXPECT_NE(*b.GetDefaultVertices(), worldCopy);
}

TEST(PhysicLineBuilder, BadPointsAreRefusedAndTheOutlineKept) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  PhysicLineBuilder b;
  b.BuildPoint({0, 0});
  const auto kept = b.GetDefaultVertices();
  struct Bad {
    const char* what;
    void (*call)(PhysicLineBuilder&, float, float);
  };
  const Bad calls[] = {
      {"BuildPoint",
       [](PhysicLineBuilder& l, float x, float y) {
         l.BuildPoint({x, y});
       }},
      {"BuildLine",
       [](PhysicLineBuilder& l, float x, float y) {
         l.BuildLine({0, 0}, {x, y});
       }},
      {"BuildLine",
       [](PhysicLineBuilder& l, float x, float y) {
         l.BuildLine({x, y}, {0, 5});
       }},
  };
  // Besides NaN and infinity, finite values that are too large must be refused: 1e20 times the
  // 100000 clipping units per world unit is far beyond a 64-bit integer.
  const Vec2 values[] = {{nan, 0}, {0, inf}, {-inf, -inf}, {1e20f, 0}, {-3e38f, 3e38f}};
  for (const Bad& c : calls) {
    for (Vec2 v : values) {
      // A new capture for each call, so that an error logged by an earlier call cannot satisfy the
      // check.
      engine::LogCapture log;
      c.call(b, v.x, v.y);
      EXPECT_EQ(b.GetDefaultVertices(), kept) << c.what << " " << v.x << ", " << v.y;
      EXPECT_TRUE(log.Contains(std::string("PhysicLineBuilder::") + c.what, engine::LogLevel::Error));
      // A refused move must not leave a start behind, or the next valid line would be measured
      // from it.
      EXPECT_FALSE(b.SavedStartPoint().has_value());
    }
  }
}
