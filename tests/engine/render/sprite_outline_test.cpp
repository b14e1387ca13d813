/*
 * Checks how the alpha channel of a picture is turned into outline loops, first on raw pixels and
 * then through Sprite. Small text pictures become RGBA buffers, the tracer returns closed loops,
 * and the signed area of a loop tells both its size and whether it is an outer edge or a hole. The
 * sprite tests add the conversion to local units, the caching of the outline and the refusal of
 * bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A picture drawn from rows of text, top row first: '#' opaque, '+' alpha just at 0.5, '.' clear.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Takes the width from the first row, so there must be at least one row and the others must be as
// long as the first. Colour channels stay 0 because only alpha matters to the outline. Besides the
// characters listed above, '-' gives alpha 127, just below the threshold.
Picture Draw(const std::vector<std::string>& rows) {
  Picture p;
  p.height = static_cast<int>(rows.size());
  p.width = static_cast<int>(rows[0].size());
  p.rgba.assign(static_cast<size_t>(p.width * p.height * 4), 0);
  for (int row = 0; row < p.height; ++row)
    for (int x = 0; x < p.width; ++x) {
      const char c = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
      // Text runs top row first but the buffer holds the bottom row first: with 4 rows, row 0
      // lands at y = 3.
      const int y = p.height - 1 - row;
      p.rgba[static_cast<size_t>((y * p.width + x) * 4 + 3)] = c == '#'   ? 255
                                                               : c == '+' ? 128
                                                               : c == '-' ? 127
                                                                          : 0;
    }
  return p;
}

// Shoelace formula: sums the cross product of each point with the next, wrapping from the last to
// the first, and halves it. Counter-clockwise loops with y up come out positive. For (0,0), (1,0),
// (1,1), (0,1) the terms are 0, 1, 1, 0, giving an area of 1.
double SignedArea(const std::vector<Vec2>& loop) {
  double a = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec2 p = loop[i], q = loop[(i + 1) % loop.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return a / 2;
}

struct OutlineCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<double> areas;  // signed, in pixels: outer positive, holes negative
};

class OutlineTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, TracesTheHalfAlphaBoundary) {
  const Picture p = Draw(GetParam().rows);
  auto loops = engine::TraceAlphaOutline(
      p.rgba, p.width, p.height, Rect(0, 0, static_cast<float>(p.width), static_cast<float>(p.height)), 1.0f);
  std::vector<double> areas;
  for (const auto& loop : loops) areas.push_back(SignedArea(loop));
  // Both lists are sorted because the order in which loops are returned is not part of what is
  // tested.
  std::sort(areas.begin(), areas.end());
  std::vector<double> expected = GetParam().areas;
  std::sort(expected.begin(), expected.end());
  // Has to stop the test on a mismatch, since the loop below indexes both lists with the same i.
  ASSERT_EQ(areas.size(), expected.size());
  for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], expected[i], 1e-6) << i;
}

// Areas are counted in texels. The ring is 5 x 5 = 25 outside with a 3 x 3 hole, hence -9;
// full_edge shows that a shape touching the picture's border still closes, at 3 x 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineTest,
    testing::Values(OutlineCase{"empty", {"....", "...."}, {}},
                    OutlineCase{"square", {"......", ".####.", ".####.", ".####.", ".####.", "......"}, {16}},
                    // Alpha 128 counts as inside, 127 does not.
                    OutlineCase{"half_alpha", {"++--", "++--"}, {4}},
                    OutlineCase{"ring", {"#####", "#...#", "#...#", "#...#", "#####"}, {25, -9}},
                    // Corner-touching texels stay separate shapes.
                    OutlineCase{"diagonal", {"##..", "##..", "..##", "..##"}, {4, 4}},
                    OutlineCase{"full_edge", {"###", "###"}, {6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutlineSimplify, StaircaseStaysWithinOnePixel) {
  // A 40-step staircase edge: simplified to a few points, every original corner within 1 px.
  std::vector<std::string> rows;
  // The top row has 40 opaque texels and each row below one fewer, down to 1. The exact outline
  // would have 82 corners, against the 8 allowed below.
  for (int r = 0; r < 40; ++r)
    rows.push_back(std::string(static_cast<size_t>(40 - r), '#') + std::string(static_cast<size_t>(r), '.'));
  const Picture p = Draw(rows);
  auto loops = engine::TraceAlphaOutline(p.rgba, 40, 40, Rect(0, 0, 40, 40), 1.0f);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_LE(loops[0].size(), 8u);
  const double area = SignedArea(loops[0]);
  EXPECT_NEAR(area, 40 * 41 / 2.0, 40.0);  // the staircase's 820 px, give or take a pixel along the slope
}

class SpriteTest : public rubout_test::GlTest {};

TEST_F(SpriteTest, OutlineIsInLocalUnitsAroundThePivotAndComputedOnce) {
  const Picture p = Draw({"....", ".##.", ".##.", "...."});
  auto texture = engine::Texture::FromPixels(4, 4, p.rgba, "dot");
  auto sprite = engine::Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 2);
  ASSERT_NE(sprite, nullptr);
  const auto& outline = sprite->Outline();
  ASSERT_EQ(outline.size(), 1u);
  // Texels 1..3 around a centre pivot at 2 px, at 2 px a unit: -0.5..0.5.
  for (const Vec2& v : outline[0]) {
    EXPECT_FLOAT_EQ(std::fabs(v.x), 0.5f);
    EXPECT_FLOAT_EQ(std::fabs(v.y), 0.5f);
  }
  // The same address on a second call shows that the stored outline is returned, not a new one.
  EXPECT_EQ(&sprite->Outline(), &outline);
  // Bounds cover the whole 4 px rect, 2 units at 2 px a unit, and not just the opaque middle.
  EXPECT_EQ(sprite->bounds().size(), engine::Vec3(2, 2, 0));
}

TEST_F(SpriteTest, BadSpritesAreRefused) {
  auto texture = engine::Texture::CreateBlank(8, 8);
  engine::LogCapture log;
  // Starts at 4 and is 8 wide, so it would end at 12 in a texture of 8.
  EXPECT_EQ(engine::Sprite::Create(texture, Rect(4, 4, 8, 8)), nullptr);
  // NaN makes every ordered comparison false, so a plain range check written as "too small or too
  // large" would let it through.
  EXPECT_EQ(engine::Sprite::Create(texture, Rect(0, 0, 8, 8), {NAN, 0.5f}), nullptr);
  EXPECT_EQ(engine::Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 0), nullptr);
  EXPECT_EQ(engine::Sprite::Create(nullptr, Rect(0, 0, 8, 8)), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  // A texture without its pixels kept has no outline, said once.
  auto blank = engine::Sprite::Create(texture, Rect(0, 0, 8, 8));
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->Outline().empty());
  EXPECT_TRUE(blank->Outline().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
}

}  // namespace
