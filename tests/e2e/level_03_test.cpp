#include <gtest/gtest.h>

#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

TEST(Level03, CuttingThePlankDropsTheBallIntoTheCup) {
  Replay replay;
  replay.StartAt(2);
  replay.OnLevel("Level03", "level_03_win.json");
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level03, won Level03");
  EXPECT_TRUE(replay.LevelCompletedLogged(3)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 3);
  EXPECT_EQ(replay.Errors(), "");
  // A second run of the application in the same data folder resumes at the next level.
  ASSERT_TRUE(replay.Run(30)) << replay.failure;
  EXPECT_EQ(replay.events.back().level, "Level04");
}

}  // namespace
