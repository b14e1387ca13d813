/*
 * Tests the union of rectangles by painting input and output onto a small integer grid and
 * comparing them cell by cell, then checks how many rectangles the result has. A separate test
 * covers the bounding rectangle.
 */
#include "engine/core/rect_set.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/param_name.h"

namespace {

using engine::Rect;

// Coverage indexes the grid without a range check, so each case must stay within 0 to 24. The
// furthest edge used is 13.
constexpr int kGrid = 24;

// How many of `rects` cover each cell of a small grid.
std::array<std::array<int, kGrid>, kGrid> Coverage(const std::vector<Rect>& rects) {
  std::array<std::array<int, kGrid>, kGrid> cells{};
  for (const Rect& r : rects) {
    // Written as a negation so that a NaN size is skipped too.
    if (!(r.width > 0 && r.height > 0)) continue;
    // The far edge is excluded: {0, 0, 4, 4} fills columns 0 to 3 and {4, 0, 4, 4} columns 4 to 7,
    // so touching rectangles share no cell.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) ++cells[y][x];
  }
  return cells;
}

struct UnionCase {
  const char* name;
  std::vector<Rect> in;
  size_t rects;  // how many the union is made of
};

class DisjointUnionTest : public testing::TestWithParam<UnionCase> {};

TEST_P(DisjointUnionTest, CoversWhatTheInputCoversEachCellOnce) {
  const UnionCase& c = GetParam();
  const std::vector<Rect> out = engine::DisjointUnion(c.in);
  const auto want = Coverage(c.in);
  const auto got = Coverage(out);
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      // Overlaps in the input count once. A 2 in the output would mean that two result rectangles
      // overlap.
      EXPECT_EQ(got[y][x], want[y][x] > 0 ? 1 : 0) << "cell " << x << ", " << y;
    }
  }
  // Coverage alone would accept a needlessly split result, so the count is checked as well.
  EXPECT_EQ(out.size(), c.rects);
}

// The counts follow from cutting the area into horizontal bands. The two columns give one
// rectangle for y 0 to 2, two for 2 to 6 and one for 6 to 8, so 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisjointUnionTest,
    testing::Values(UnionCase{"nothing", {}, 0},
                    UnionCase{"only empty ones", {{2, 2, 0, 5}, {3, 3, 4, 0}}, 0},
                    UnionCase{"one", {{1, 2, 3, 4}}, 1},
                    UnionCase{"the same twice", {{1, 2, 3, 4}, {1, 2, 3, 4}}, 1},
                    UnionCase{"apart", {{0, 0, 2, 2}, {10, 10, 3, 3}}, 2},
                    UnionCase{"side by side touching", {{0, 0, 4, 4}, {4, 0, 4, 4}}, 1},
                    UnionCase{"stacked touching", {{2, 0, 4, 4}, {2, 4, 4, 6}}, 1},
                    UnionCase{"one inside another", {{0, 0, 10, 10}, {3, 3, 2, 2}}, 1},
                    // Below the overlap, the overlap's band, above it.
                    UnionCase{"overlapping corners", {{0, 0, 6, 6}, {4, 4, 6, 6}}, 3},
                    UnionCase{"a cross", {{5, 0, 2, 12}, {0, 5, 12, 2}}, 3},
                    UnionCase{"a grid of tiles", {{0, 0, 4, 4}, {4, 0, 4, 4}, {0, 4, 4, 4}, {4, 4, 4, 4}}, 1},
                    UnionCase{"two columns with a gap", {{0, 0, 2, 8}, {5, 2, 2, 4}}, 4}),
    [](const auto& info) { return rubout_test::ParamName(info.param.name, info.index); });

TEST(BoundingRect, SpansEveryNonEmptyRectangle) {
  // The zero-width rectangle at the origin would pull the minimum to 0, 0 if it counted. The other
  // two span x 2 to 7 and y 1 to 4, hence {2, 1, 5, 3}.
  const std::vector<Rect> rects = {{2, 3, 1, 1}, {0, 0, 0, 9}, {5, 1, 2, 2}};
  EXPECT_EQ(engine::BoundingRect(rects), (Rect{2, 1, 5, 3}));
  EXPECT_EQ(engine::BoundingRect(std::vector<Rect>{}), Rect{});
}

}  // namespace
