/*
 * Runs the hint blink routine on a bare component, records the colours it reports, and checks the
 * alpha pattern over two periods and that it stops once the object is switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "game/elements/sprite_tools.h"

namespace {

class Blinker : public engine::Component {
 public:
  void Begin() {
    StartCoroutine(SpriteTools::HintAnimationAlphaRoutine([this](engine::Color c) { colors.push_back(c); }));
  }
  std::vector<engine::Color> colors;
};

TEST(HintBlinkTest, AlphaRunsDownAndUpByThreeHundredthsForEverUntilItsObjectGoes) {
  engine::Runtime rt;
  auto* go = rt.scene().CreateGameObject("Picture");
  auto* blinker = go->AddComponent<Blinker>();
  blinker->Begin();
  rt.RunFrames(140);
  const auto& colors = blinker->colors;
  ASSERT_EQ(colors.size(), 141u) << "one report inside the start, then one a frame";
  EXPECT_FLOAT_EQ(colors[0].a, 0.97f);
  EXPECT_EQ(colors[0].r, 1);
  EXPECT_EQ(colors[0].g, 1);
  EXPECT_EQ(colors[0].b, 1);
  float lowest = 1;
  for (const auto& c : colors) lowest = std::min(lowest, c.a);
  EXPECT_NEAR(lowest, -0.02f, 1e-4f) << "one step past 0.01 before turning";
  // From 1, 34 steps of 0.03 reach -0.02 and 34 more lead back to 1, so the pattern repeats after
  // 68 reports; 141 reports cover two full periods.
  for (size_t i = 0; i + 68 < colors.size(); ++i) EXPECT_NEAR(colors[i + 68].a, colors[i].a, 1e-4f) << i;

  go->SetActive(false);
  rt.RunFrames(5);
  EXPECT_EQ(colors.size(), 141u);
}

}  // namespace
