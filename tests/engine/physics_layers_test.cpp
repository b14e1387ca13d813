/*
 * Checks which pairs of the 32 layers collide, first as a table of settings and then through
 * falling boxes. The parameterized cases apply the game's reset followed by a list of overrides,
 * and compare the outcome with the pairs listed as colliding. The other tests set random masks,
 * try layer numbers out of range and change layers during a simulation. Throughout, a pair must
 * read the same from both sides.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics_test_support.h"

namespace {

using engine::Physics2D;
using namespace physics_test;

// One entry of a level's list: ignore true stops the two layers from colliding, false lets them
// collide. Entries are applied in order, so a later one wins.
struct Override {
  int layer1, layer2;
  bool ignore;
};

// The game's reset: every layer collides with layer 0 and itself, and with nothing else.
void ResetCollisionLayers() {
  for (int l = 0; l < 32; ++l) {
    // Must come before the two calls below. Clearing the mask of l also drops its pair with layer
    // 0, because the matrix is symmetric, and the next line puts that pair back. Pairs restored
    // for earlier layers are untouched, as l clears only pairs that include itself.
    Physics2D::SetLayerCollisionMask(l, 0);
    Physics2D::IgnoreLayerCollision(0, l, false);
    Physics2D::IgnoreLayerCollision(l, l, false);
  }
}

struct MatrixCase {
  const char* name;
  std::vector<Override> overrides;
  // Pairs expected to collide among layers 0..9; every other pair must not.
  std::vector<std::pair<int, int>> colliding;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class LayerMatrixTest : public testing::TestWithParam<MatrixCase> {
 protected:
  engine::Runtime rt;
};

TEST_P(LayerMatrixTest, FollowsResetThenOverridesAndStaysSymmetric) {
  // Start from something else, as a previous level might have left it.
  Physics2D::IgnoreLayerCollision(0, 3, true);
  // Both settings contradict the reset, so a reset that only added pairs, or only removed them,
  // would fail.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  ResetCollisionLayers();
  for (const Override& o : GetParam().overrides)
    Physics2D::IgnoreLayerCollision(o.layer1, o.layer2, o.ignore);

  // The listed pairs have no direction, so (8, 9) also answers for (9, 8).
  auto expected = [&](int a, int b) {
    for (auto [x, y] : GetParam().colliding)
      if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
  };
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(a, b), expected(a, b)) << a << " with " << b;
      EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(a, b), Physics2D::GetIgnoreLayerCollision(b, a));
    }
  }
  for (int l = 10; l < 32; ++l) {
    bool ignoredByZero = false;
    for (const Override& o : GetParam().overrides)
      ignoredByZero |= o.ignore && o.layer1 == 0 && o.layer2 == l;
    // After the reset, a high layer collides with itself and layer 0 only: layer 12 gives 4096 + 1
    // = 4097. An override {0, 12, true} would leave 4096. The search above recognises such an
    // override only when 0 is written first.
    std::uint32_t mask = (1u << l) | (ignoredByZero ? 0u : 1u);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(l), mask) << "layer " << l;
  }
}

// Builds the pairs left by the reset for layers 0 to 9, plus the extra ones. A layer in
// zeroIgnored loses its pair with 0 but keeps the one with itself: for {5}, (0, 5) is missing and
// (5, 5) stays. The pair (0, 0) can appear twice, which is harmless because the list is only
// searched.
std::vector<std::pair<int, int>> ResetPairs(std::initializer_list<std::pair<int, int>> extra,
                                            std::initializer_list<int> zeroIgnored = {}) {
  std::vector<std::pair<int, int>> out(extra);
  for (int l = 0; l < 10; ++l) {
    out.emplace_back(l, l);
    if (std::find(zeroIgnored.begin(), zeroIgnored.end(), l) == zeroIgnored.end()) out.emplace_back(0, l);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrixTest,
                         testing::Values(MatrixCase{"ResetOnly", {}, ResetPairs({})},
                                         MatrixCase{"EightWithNine", {{8, 9, false}}, ResetPairs({{8, 9}})},
                                         MatrixCase{"ZeroIgnoresFive", {{0, 5, true}}, ResetPairs({}, {5})},
                                         MatrixCase{
                                             "LaterEntryWins", {{3, 4, false}, {4, 3, true}}, ResetPairs({})},
                                         MatrixCase{"SelfIgnored",
                                                    {{2, 2, true}},
                                                    [] {
                                                      auto p = ResetPairs({});
                                                      // Removes just the layer's pair with itself; (0, 2)
                                                      // remains and must still collide.
                                                      std::erase(p, std::pair<int, int>{2, 2});
                                                      return p;
                                                    }()}),
                         [](const auto& info) { return info.param.name; });

TEST(LayerMaskTest, SettingAMaskKeepsTheMatrixSymmetric) {
  engine::Runtime rt;
  // A fixed seed makes a failing round repeatable.
  engine::Random::Seed(7);
  for (int i = 0; i < 200; ++i) {
    int layer = engine::Random::Range(0, 32);
    // One signed range cannot cover 32 bits, so the mask is joined from two draws: the first fills
    // bits 2 to 31 and the second bits 0 and 1.
    std::uint32_t mask = static_cast<std::uint32_t>(engine::Random::Range(0, 1 << 30)) << 2 |
                         static_cast<std::uint32_t>(engine::Random::Range(0, 4));
    Physics2D::SetLayerCollisionMask(layer, mask);
    // Read back at once, since setting another layer's mask in a later round may change this one
    // through the shared pair.
    ASSERT_EQ(Physics2D::GetLayerCollisionMask(layer), mask);
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        ASSERT_EQ(Physics2D::GetIgnoreLayerCollision(a, b), Physics2D::GetIgnoreLayerCollision(b, a));
  }
  engine::LogCapture log;
  Physics2D::SetLayerCollisionMask(32, 0);
  Physics2D::IgnoreLayerCollision(-1, 3);
  // Valid layers run from 0 to 31, so 32 and -1 are each refused with one error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(LayerCollisionTest, IgnoredLayersPassThroughAndChangesApplyAtOnce) {
  engine::Runtime rt;
  auto* floor = StaticBox(rt, "Floor", {0, 0}, {20, 1});
  floor->SetLayer(8);
  auto* box = DynamicBox(rt, "Box", {0, 3}, {1, 1});
  box->SetLayer(9);
  Physics2D::IgnoreLayerCollision(8, 9, true);
  rt.RunFrames(90);
  EXPECT_LT(box->transform().position().y, -0.5f) << "fell through the floor";

  // Switching the pair back on mid-flight stops the next box.
  auto* second = DynamicBox(rt, "Second", {5, 3}, {1, 1});
  second->SetLayer(9);
  rt.RunFrame();
  Physics2D::IgnoreLayerCollision(8, 9, false);
  rt.RunFrames(120);
  // The floor's top at 0.5 plus half the box's height gives a resting centre of 1.0.
  EXPECT_NEAR(second->transform().position().y, 1.0f, 0.02f);
  // So does moving an object onto a colliding layer.
  box->transform().SetPosition({-5, 3, 0});
  // The pair of layer 0 and the floor's layer 8 is never ignored in this test, so the box that
  // fell through before now lands. At x -5 it also stays clear of the second box.
  box->SetLayer(0);
  rt.RunFrames(120);
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
}

}  // namespace
