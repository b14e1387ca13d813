#include <gtest/gtest.h>

#include "tests/e2e/replay.h"

namespace {

using rubout_test::PxX;
using rubout_test::PxY;
using rubout_test::Replay;
using rubout_test::Stroke;

TEST(Level03, CuttingTheShelfDropsTheBallIntoTheCup) {
  Replay replay;
  replay.StartAt(2);
  // A vertical cut through the plank left of the ball: the right end falls with the ball on it.
  replay.Input(Stroke(60, PxX(0.6), PxY(4.0), PxX(0.6), PxY(1.6)));
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level03, won Level03") << replay.Errors();
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
