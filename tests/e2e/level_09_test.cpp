#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;
using rubout_test::Stroke;
using rubout_test::Tap;

// Level 09 sits at position 8 of the order and is shown as level 9.
constexpr int kPosition = 8;

TEST(Level09, ErasingTheStakeRollsTheCartIntoTheGarage) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level09", "level_09_win.json");
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  // The cart comes to rest against the garage wall: the zone wins before the stall watch could.
  EXPECT_EQ(replay.Story(), "started Level09, won Level09");
  EXPECT_TRUE(replay.LevelCompletedLogged(9)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level09, ACartThatNeverGetsGoingFailsOnceTheGraceTimeIsOver) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level09", "level_09_lose.json");
  ASSERT_TRUE(replay.Run(220)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level09, failed Level09");
  // The watch starts at the finger-up of the first cut (frame 51) and allows 1.5 s (90 frames).
  const std::int64_t failedAfter = replay.FirstFrame("failed") - replay.FirstFrame("started");
  EXPECT_GE(failedAfter, 51 + 90);
  EXPECT_LE(failedAfter, 51 + 90 + 6);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level09, TheStallIsNotFatalSoTheCartCanStillBeFreed) {
  Replay replay;
  replay.StartAt(kPosition);
  // The losing swipe, then a tap beside the lose window's panel to close it, then the real cut.
  replay.OnLevelEvents("Level09", Stroke(30, 150, 1345, 330, 1345, 20) + "," + Tap(180, 540, 500) + "," +
                                      Stroke(220, 150, 1265, 330, 1265, 20));
  ASSERT_TRUE(replay.Run(480)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level09, failed Level09, won Level09");
  EXPECT_TRUE(replay.LevelCompletedLogged(9)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
