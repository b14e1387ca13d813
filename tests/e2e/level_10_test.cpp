#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;
using rubout_test::Stroke;
using rubout_test::Tap;

// Level 10 sits at position 9 of the order and is shown as level 10.
constexpr int kPosition = 9;

TEST(Level10, OpeningTheCrateFloorGetsTheChickHomeInTime) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level10", "level_10_win.json");
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level10, won Level10");
  EXPECT_TRUE(replay.LevelCompletedLogged(10)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level10, CuttingTheRopeKeepsTheChickShutInUntilTheTimeRunsOut) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level10", "level_10_lose.json");
  ASSERT_TRUE(replay.Run(420)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level10, failed Level10");
  // The limit runs from the stroke's first touch on the crate (frame 30): 5 s, 300 frames.
  const std::int64_t failedAfter = replay.FirstFrame("failed") - replay.FirstFrame("started");
  EXPECT_GE(failedAfter, 30 + 300);
  EXPECT_LE(failedAfter, 30 + 300 + 6);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level10, RunningOutOfTimeIsFatalSoTheChickComesHomeTooLate) {
  Replay replay;
  replay.StartAt(kPosition);
  // A tap that only grazes the top of the crate starts the timer; after the fail, a tap beside the
  // lose window's panel closes it and the winning stroke frees the chick after all.
  replay.OnLevelEvents(
      "Level10", Tap(30, 470, 1440) + "," + Tap(360, 540, 500) + "," + Stroke(390, 360, 1210, 360, 1090, 15));
  engine::Vec3 chick;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    for (auto* level : app.runtime().scene().FindObjectsOfType<Infrastructure::LevelData>())
      if (engine::GameObject* found = level->gameObject()->Find("Chick"))
        chick = found->transform().position();
  };
  ASSERT_TRUE(replay.Run(640)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level10, failed Level10");
  // It did get home: the nest's zone spans x 1.5..3.3 above the hollow's floor at y -3.5.
  EXPECT_GT(chick.x, 1.5f);
  EXPECT_LT(chick.x, 3.3f);
  EXPECT_LT(chick.y, -2.8f);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
