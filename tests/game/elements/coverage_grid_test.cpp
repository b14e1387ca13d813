/*
 * Checks the arithmetic and geometry of the grid that measures how much of a picture has been
 * wiped. Build fills a vector of cells from an outline test, MarkMove and MarkAt complete the
 * cells a finger passes and return how many are new, Reset clears them, and NeededCells turns a
 * share into a number of cells. These are static functions over a vector that the caller owns, so
 * no runtime or scene is needed. Probes and Marked replace a real grid with cells small enough to
 * show single sampling points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/elements/coverage_grid.h"
#include "tests/support/param_name.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct NeededCase {
  float overriddenShare;
  float defaultShare;
  int cells;
  int needed;
};

void PrintTo(const NeededCase& c, std::ostream* os) {
  *os << c.overriddenShare << " / " << c.defaultShare << " of " << c.cells;
}

class NeededCellsTest : public testing::TestWithParam<NeededCase> {};

// share x cells in single precision, a half going to the even neighbour; overrides count above 0.01.
TEST_P(NeededCellsTest, RoundsHalfToEven) {
  const NeededCase& c = GetParam();
  EXPECT_EQ(CoverageGrid::NeededCells(c.overriddenShare, c.defaultShare, c.cells), c.needed);
}

// 0.99 x 150 = 148.5 goes down to 148, while 0.99 x 250 = 247.5 goes up to 248; in the same way
// 2.5 and 1.5 both become 2. An override of 0.01 is not above the limit and leaves the default's
// 99, but 0.011 x 100 = 1.1 gives 1.
INSTANTIATE_TEST_SUITE_P(Pictures, NeededCellsTest,
                         testing::Values(NeededCase{0, 0.99f, 150, 148}, NeededCase{0, 0.99f, 250, 248},
                                         NeededCase{0, 0.99f, 50, 50}, NeededCase{0, 0.99f, 100, 99},
                                         NeededCase{0, 0.99f, 2, 2}, NeededCase{0.5f, 0.99f, 5, 2},
                                         NeededCase{0.5f, 0.99f, 3, 2}, NeededCase{0.01f, 0.99f, 100, 99},
                                         NeededCase{0.011f, 0.99f, 100, 1}, NeededCase{-1, 0.99f, 100, 99},
                                         NeededCase{1, 0.99f, 100, 100}),
                         rubout_test::PrintedParamName());
INSTANTIATE_TEST_SUITE_P(HintPieces, NeededCellsTest,
                         testing::Values(NeededCase{0, 0.95f, 100, 95}, NeededCase{0, 0.95f, 30, 28},
                                         NeededCase{0, 0.95f, 50, 48}, NeededCase{0, 0.95f, 10, 10},
                                         NeededCase{0.5f, 0.95f, 30, 15}, NeededCase{0.01f, 0.95f, 100, 95}),
                         rubout_test::PrintedParamName());

// Tiny probe cells at the given x positions on y = 0, to see exactly where a move samples.
std::vector<AreaItem> Probes(const std::vector<float>& xs) {
  std::vector<AreaItem> areas;
  for (float x : xs)
    areas.push_back(AreaItem{engine::Bounds(Vec3(x, 0, 0), Vec3(0.02f, 0.02f, 0.02f)), false});
  return areas;
}

// Walks the cells in their own order, not in the order they were marked, so a move from 3 back to
// 0 also reads 0, 1, 2, 3.
std::vector<float> Marked(const std::vector<AreaItem>& areas) {
  std::vector<float> xs;
  for (const AreaItem& a : areas)
    if (a.Completed) xs.push_back(a.Bounds.center.x);
  return xs;
}

TEST(CoverageGridTest, MovesAreSampledOneUnitApartFromTheirStart) {
  struct Case {
    const char* name;
    TouchPhase phase;
    float startX, endX;
    std::vector<float> marked;
  };
  // The positions between whole units would betray a sample taken elsewhere, such as at the end of
  // a move of 2.5; 10 shows that the cut-short move still gets that far.
  const std::vector<float> xs = {0, 0.4f, 0.5f, 1, 1.5f, 2, 2.5f, 3, 10};
  const Case cases[] = {
      {"short move: start only", TouchPhase::Moved, 0, 0.4f, {0}},
      {"still finger: start only", TouchPhase::Moved, 2, 2, {2}},
      {"three units: 0, 1, 2, 3", TouchPhase::Moved, 0, 3, {0, 1, 2, 3}},
      {"two and a half: the end is not reached", TouchPhase::Moved, 0, 2.5f, {0, 1, 2}},
      {"backwards", TouchPhase::Moved, 3, 0, {0, 1, 2, 3}},
      {"began: the end point only", TouchPhase::Began, 0, 3, {3}},
      {"ended: nothing", TouchPhase::Ended, 0, 3, {}},
      {"an absurd move is cut short", TouchPhase::Moved, 0, 1e9f, {0, 1, 2, 3, 10}},
      {"a move that is not a number marks nothing", TouchPhase::Moved, 0, std::nanf(""), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto areas = Probes(xs);
    int count = CoverageGrid::MarkMove(areas, c.phase, Vec2(c.startX, 0), Vec2(c.endX, 0));
    std::vector<float> marked = Marked(areas);
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(count, static_cast<int>(c.marked.size()));
  }
}

TEST(CoverageGridTest, CellsAreMarkedOnceAndClearedByReset) {
  // Two cells on the same spot, so one point has to mark both. They reach 0.01 from their centre,
  // which puts the first point right on the edge.
  auto areas = Probes({0, 0});
  EXPECT_EQ(CoverageGrid::MarkAt(areas, Vec2(0.01f, 0.01f)), 2) << "box edges count";
  EXPECT_EQ(CoverageGrid::MarkAt(areas, Vec2(0, 0)), 0);
  CoverageGrid::Reset(areas);
  EXPECT_TRUE(Marked(areas).empty());
}

TEST(CoverageGridTest, GridSamplesTheOutlineColumnByColumn) {
  std::vector<AreaItem> areas;
  // A right triangle below the diagonal of the unit square.
  auto below = [](Vec2 p) { return p.y <= p.x; };
  engine::Bounds outline(Vec3(0.5f, 0.5f, 0), Vec3(1, 1, 0));
  ASSERT_TRUE(CoverageGrid::Build(areas, Vec2(0, 0), Vec2(1, 1), below, outline, "Picture"));
  ASSERT_GT(areas.size(), 40u);
  // Left of the whole outline, so the first cell counts as the start of a new column.
  float lastX = -1, lastY = -1;
  for (const AreaItem& a : areas) {
    EXPECT_LE(a.Bounds.center.y, a.Bounds.center.x + 1e-6f);
    EXPECT_EQ(a.Bounds.extents, Vec3(1, 1, 1));
    EXPECT_FALSE(a.Completed);
    // An exact comparison, so the cells of one column have to share the very same x.
    if (a.Bounds.center.x == lastX) {
      EXPECT_GT(a.Bounds.center.y, lastY) << "bottom to top within a column";
    } else {
      EXPECT_GT(a.Bounds.center.x, lastX) << "columns from left to right";
    }
    lastX = a.Bounds.center.x;
    lastY = a.Bounds.center.y;
  }
}

TEST(CoverageGridTest, AnOutlineTooThinForTheGridGetsTwoCornerCells) {
  std::vector<AreaItem> areas;
  bool first = true;
  // Says yes to the first point asked about and no to all others, so sampling finds a single cell
  // and the two corner cells take its place.
  auto onePoint = [&](Vec2) { return std::exchange(first, false); };
  engine::Bounds outline(Vec3(2, 3, 0), Vec3(0.05f, 4, 0));
  ASSERT_TRUE(CoverageGrid::Build(areas, Vec2(1.9f, 1), Vec2(2.1f, 5), onePoint, outline, "Picture"));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].Bounds.center, outline.min());
  EXPECT_EQ(areas[1].Bounds.center, outline.max());
  EXPECT_EQ(areas[0].Bounds.size(), Vec3(4, 4, 4));
  EXPECT_EQ(CoverageGrid::NeededCells(0, 0.99f, 2), 2) << "both have to be wiped";
}

// Bounds the grid cannot step through are refused at once, never sampled.
TEST(CoverageGridTest, RefusesBoundsItCannotStepThrough) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vec2 min, max;
  };
  // At 3e7 neighbouring floats are 2 apart, so adding a small step changes nothing and a loop
  // would not advance. The last case is finite and exact but 10000 units on a side.
  const Case cases[] = {
      {"not a number", {nan, 0}, {1, 1}},
      {"infinite", {0, 0}, {inf, 1}},
      {"far away", {3e7f, 0}, {3e7f + 4, 4}},
      {"huge", {-5000, -5000}, {5000, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    std::vector<AreaItem> areas;
    int probes = 0;
    // Would accept every point and count it, so even one sample shows up in probes.
    bool built = CoverageGrid::Build(
        areas, c.min, c.max, [&](Vec2) { return ++probes, true; }, engine::Bounds(), "Level/Picture");
    EXPECT_FALSE(built);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(log.Contains("Level/Picture: coverage grid refused", engine::LogLevel::Error));
  }
}

}  // namespace
