#include <gtest/gtest.h>

#include <cstdint>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

engine::GameObject* LevelRoot(app::Application& app) {
  auto levels = app.runtime().scene().FindObjectsOfType<Infrastructure::LevelData>(true);
  return levels.empty() ? nullptr : levels.back()->gameObject();
}

TEST(Level07, OpeningTheGateLetsTheBallRingTheBell) {
  Replay replay;
  replay.StartAt(6);
  replay.OnLevel("Level07", "level_07_win.json");
  // What the bell's hit did, seen frame by frame.
  std::int64_t starShown = -1, starHidden = -1;
  engine::Vec2 starAt, bellAtHit;
  bool wavesOn = false;
  replay.onFrame = [&](app::Application& app, std::int64_t frame) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || level->name() != "Level07") return;
    engine::GameObject* star = level->Find("Spark/Star");
    engine::GameObject* bell = level->Find("Bell");
    ASSERT_TRUE(star && bell);
    if (star->activeSelf() && starShown < 0) {
      starShown = frame;
      starAt = star->transform().position().xy();
      bellAtHit = bell->transform().position().xy();
    }
    if (!star->activeSelf() && starShown >= 0 && starHidden < 0) starHidden = frame;
    wavesOn = level->Find("Bell/Waves")->activeSelf();
  };
  ASSERT_TRUE(replay.Run(420)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level07, won Level07");
  EXPECT_TRUE(replay.LevelCompletedLogged(7)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 7);
  EXPECT_EQ(replay.Errors(), "");

  ASSERT_GE(starShown, 0) << "the hit never placed the star burst";
  // The burst sits where the ball struck: on the bell's outline, not where the star was parked.
  EXPECT_LT((starAt - bellAtHit).Length(), 1.0f) << starAt.x << ", " << starAt.y;
  EXPECT_NEAR(static_cast<double>(starHidden - starShown), 48, 2) << "the burst fades 0.8 s after the hit";
  EXPECT_TRUE(wavesOn) << "the hit sets the bell ringing";
  // The hit itself wins, after the bell's 0.6 s hold, long before the ball reaches the floor.
  EXPECT_NEAR(static_cast<double>(replay.FirstFrame("won") - starShown), 36, 2);
}

}  // namespace
