/*
 * Pins down the conversion between world units and the integer clipping grid, where one world unit
 * is 100000 steps. The table covers ordinary values with their rounding, and separate tests cover
 * the single precision product, refused input and the way back. LogCapture is used to tell a
 * normal conversion, which logs no error, from a refused one.
 */
#include "game/geometry/vector_ex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace {

struct ConversionCase {
  float world;
  int64_t clip;
};

}  // namespace

class VectorExToClip : public testing::TestWithParam<ConversionCase> {};

TEST_P(VectorExToClip, SinglePrecisionProductTruncatedTowardZero) {
  const ConversionCase& c = GetParam();
  engine::LogCapture log;
  // Feeding the value and its negation together shows that rounding is symmetric: 0.000015 gives
  // 1.5 steps and becomes 1 or -1, never 2 or -2. The Vec3 overload must ignore z.
  EXPECT_EQ(VectorEx::ToVector2i(engine::Vec2{c.world, -c.world}), (PolygonCut::Point64{c.clip, -c.clip}));
  EXPECT_EQ(VectorEx::ToVector2i(engine::Vec3{c.world, c.world, 123.0f}),
            (PolygonCut::Point64{c.clip, c.clip}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, VectorExToClip,
                         testing::Values(ConversionCase{1.5f, 150000}, ConversionCase{-0.000015f, -1},
                                         ConversionCase{0.7f, 70000}, ConversionCase{0.0f, 0},
                                         ConversionCase{0.000009f, 0}, ConversionCase{-0.000009f, 0},
                                         ConversionCase{0.1f, 10000}, ConversionCase{11.7f, 1170000},
                                         ConversionCase{-2.15f, -215000}),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                           // Test names cannot hold a minus sign, so the sign becomes a word. The
                           // index keeps names unique, since 0.0 and 0.000009 both convert to 0
                           // and become To0_3 and To0_4.
                           return "To" +
                                  std::to_string(info.param.clip < 0 ? -info.param.clip : info.param.clip) +
                                  (info.param.world < 0 ? "Negative" : "") + "_" + std::to_string(info.index);
                         });

TEST(VectorEx, SevenTenthsDiffersFromADoubleProduct) {
  // The reason the product must stay in single precision.
  EXPECT_EQ(static_cast<int64_t>(static_cast<double>(0.7f) * 100000.0), 69999);
  // The exact product is about 69999.9988. Floats near 70000 are 1/128 apart, so it rounds to
  // 70000 before truncation, while a double keeps the fraction and loses a step.
  EXPECT_EQ(VectorEx::ToVector2i(engine::Vec2{0.7f, 0.0f}).X, 70000);
}

TEST(VectorEx, RefusesNonFiniteAndOutOfRangePoints) {
  const float inf = std::numeric_limits<float>::infinity();
  // One bad coordinate refuses the whole point. 1e14 scales to 1e19, beyond the 64-bit limit of
  // about 9.22e18, and 3e38 overflows to infinity when multiplied as a float.
  const engine::Vec2 bad[] = {{std::nanf(""), 0}, {0, inf},    {-inf, 1},
                              {1e14f, 0},         {0, -1e14f}, {3e38f, 3e38f}};
  for (engine::Vec2 p : bad) {
    // A new capture for each point, so an error logged for an earlier one cannot satisfy the
    // check.
    engine::LogCapture log;
    EXPECT_FALSE(VectorEx::TryToVector2i(p).has_value());
    EXPECT_EQ(VectorEx::ToVector2i(p), (PolygonCut::Point64{0, 0}));
    EXPECT_TRUE(log.Contains("VectorEx::ToVector2i", engine::LogLevel::Error)) << p.x << ", " << p.y;
  }
  // Just inside the 64-bit range is still converted.
  EXPECT_TRUE(VectorEx::TryToVector2i({9.2e13f, -9.2e13f}).has_value());
}

// Only the clipping points are divided by 100000. The Vec2 overload of ToVector3f keeps its values
// unscaled and just adds z = 0.
TEST(VectorEx, BackToWorldUnits) {
  EXPECT_EQ(VectorEx::ToVector2f({150000, -1}), (engine::Vec2{1.5f, -0.00001f}));
  EXPECT_EQ(VectorEx::ToVector3f(PolygonCut::Point64{-70000, 215000}), (engine::Vec3{-0.7f, 2.15f, 0.0f}));
  EXPECT_EQ(VectorEx::ToVector3f(engine::Vec2{3.0f, -4.0f}), (engine::Vec3{3.0f, -4.0f, 0.0f}));
}
