#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/context.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/level_data.h"
#include "game/services/hint_service.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::FindHintService;
using rubout_test::LevelPart;
using rubout_test::Replay;

float LocalX(app::Application& app, const char* path) {
  engine::GameObject* go = LevelPart(app, path);
  return go ? go->transform().localPosition().x : 0.0f;
}

TEST(Level14, TheGateFirstAndThenTheRopeRollTheBallUnderTheGateIntoTheCup) {
  Replay replay;
  replay.StartAt(13);
  replay.OnLevel("Level14", "level_14_win.json");
  float farStart = 0, nearStart = 0, farEnd = 0, nearEnd = 0, furthestBallX = -99;
  engine::Bounds gateLeft;
  bool started = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* ball = LevelPart(app, "Ball");
    if (!ball || replay.Count("won") > 0) return;
    if (!started) {
      farStart = LocalX(app, "Sky/FarClouds");
      nearStart = LocalX(app, "Sky/NearClouds");
      started = true;
    }
    farEnd = LocalX(app, "Sky/FarClouds");
    nearEnd = LocalX(app, "Sky/NearClouds");
    furthestBallX = std::max(furthestBallX, ball->transform().position().x);
    gateLeft = LevelPart(app, "Gate")->GetComponent<engine::PolygonCollider2D>()->bounds();
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level14, won Level14");
  EXPECT_TRUE(replay.LevelCompletedLogged(14)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 14);
  EXPECT_EQ(replay.Errors(), "");
  // What is left of the gate still hangs from the bar, high enough for the ball to pass under it
  // on its way to the post.
  EXPECT_GT(gateLeft.min().y, 2.0f);
  EXPECT_GT(gateLeft.max().y, 2.8f);
  EXPECT_GT(furthestBallX, 4.0f);
  // The cloud bands drifted left all the while, the near one twice as fast as the far one.
  ASSERT_TRUE(started);
  EXPECT_LT(farEnd, farStart - 0.5f);
  EXPECT_NEAR(nearStart - nearEnd, 2 * (farStart - farEnd), 0.05f);
  // A second run in the same data folder goes on with the last level of the order.
  const size_t before = replay.events.size();
  ASSERT_TRUE(replay.Run(30)) << replay.failure;
  ASSERT_GT(replay.events.size(), before);
  EXPECT_EQ(replay.events[before].kind, "started");
  EXPECT_EQ(replay.events[before].level, "Level15");
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level14, CuttingTheRopeFirstStallsTheBallAtTheGateAndLoses) {
  Replay replay;
  replay.StartAt(13);
  replay.OnLevel("Level14", "level_14_lose.json");
  float ballX = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (engine::GameObject* ball = LevelPart(app, "Ball")) ballX = ball->transform().position().x;
  };
  ASSERT_TRUE(replay.Run(340)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level14, failed Level14");
  EXPECT_LT(ballX, 1.4f);  // resting against the gate
  EXPECT_FALSE(replay.LevelCompletedLogged(14));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 13);
  EXPECT_EQ(replay.Errors(), "");
}

// With a hint the gate's lower part pulses and one rope link blinks; the same two strokes, in the
// same order, win the restarted level, the ball rolling through where the gate was.
TEST(Level14, WithAHintTheMarkedPartOfTheGateAndTheMarkedLinkAreWhatToErase) {
  Replay replay;
  replay.StartAt(13);
  replay.RequestHint();
  // Later than the hint tap: on the first start these land on the rewarded advertisement.
  replay.OnLevelEvents("Level14", rubout_test::Stroke(90, 630, 1210, 730, 1210, 15) + "," +
                                      rubout_test::Stroke(140, 90, 1700, 240, 1700, 15));
  rubout_test::HintWatcher gateHint;
  bool ropeHintWon = false;
  float furthestBallX = -99;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    HintService* service = FindHintService(app);
    if (!service || !service->IsHintActive() || replay.Count("won") > 0) return;
    engine::GameObject* rope = LevelPart(app, "Rope");
    engine::GameObject* ball = LevelPart(app, "Ball");
    if (!rope || !ball) return;
    gateHint.Observe(app, i);
    ropeHintWon = rubout_test::RopeWonWithHint(app, "Rope");
    furthestBallX = std::max(furthestBallX, ball->transform().position().x);
  };
  ASSERT_TRUE(replay.Run(800)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level14, restart Level14, started Level14, won Level14");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(gateHint.shown);
  EXPECT_TRUE(gateHint.won);
  EXPECT_TRUE(ropeHintWon);
  EXPECT_GT(furthestBallX, 4.0f);
}

}  // namespace
