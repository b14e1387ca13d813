/*
 * Plays Level 16, where the side of the bolt on which the plank is cut decides whether the ball or
 * the bomb falls, and then the hinted version of the winning cut. The level's index is looked up
 * in the level order instead of being written into the tests, so moving the level needs no change
 * here. Positions are copied out while the replay runs and judged after it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_16.json"); }

// A missing part yields a point far to the lower left, which lies outside the cup and below the
// height limits used here, so it fails those checks rather than passing by accident.
engine::Vec3 PositionOf(app::Application& app, const std::string& path) {
  engine::GameObject* part = LevelPart(app, path);
  return part ? part->transform().position() : engine::Vec3{-100, -100, 0};
}

// The cup's inside spans x 1.9..3.9 and y -6.4..-4.8.
bool InCup(engine::Vec3 p) { return p.x > 1.9f && p.x < 3.9f && p.y > -6.4f && p.y < -4.8f; }

TEST(Level16, CuttingRightOfTheBoltDropsTheBallIntoTheCupAndKeepsTheBombUp) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level16", "level_16_win.json");
  engine::Vec3 ball, bomb;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    // Without the ball the last good positions are kept; reading on would overwrite them with the
    // fallback point.
    if (!LevelPart(app, "Ball")) return;
    ball = PositionOf(app, "Ball");
    bomb = PositionOf(app, "Bomb");
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level16, won Level16");
  // The log counts levels from one, so index 15 is logged as 16.
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(InCup(ball)) << ball.x << ", " << ball.y;
  EXPECT_GT(bomb.y, 2.0f) << "the left end of the plank still holds the bomb";
}

TEST(Level16, CuttingLeftOfTheBoltDropsTheBombAndLosesTheLevel) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level16", "level_16_lose.json");
  bool boomShown = false, bombShown = true;
  engine::Vec3 ball;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* boom = LevelPart(app, "Boom");
    engine::GameObject* bomb = LevelPart(app, "Bomb");
    // LevelPart has to return inactive objects too: bombShown can turn false only on a frame where
    // the hidden bomb is still found. If it came back null, this return would keep the earlier
    // true and the test would fail.
    if (!boom || !bomb) return;
    boomShown = boom->activeSelf();
    bombShown = bomb->activeSelf();
    ball = PositionOf(app, "Ball");
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level16, failed Level16");
  // Looks for a completion of any level, not just this one.
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(boomShown) << "the blast replaces the bomb";
  EXPECT_FALSE(bombShown);
  EXPECT_GT(ball.y, 2.0f) << "the ball stays on the right end";
}

// With a hint the strip right of the bolt is marked and what stands of the plank is held until it
// is wiped; then the right end falls with the ball and the cup wins before the playback would.
TEST(Level16, WithAHintTheMarkedStripDropsTheBallIntoTheCup) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level16", "level_16_hint.json");
  rubout_test::HintWatcher hints;
  // Starts outside the cup, so the check fails if the callback below never stores a position.
  engine::Vec3 ballAtWin{-100, -100, 0};
  rubout_test::WatchHintedCopy(replay, hints,
                               [&](app::Application& app) { ballAtWin = PositionOf(app, "Ball"); });
  ASSERT_TRUE(replay.Run(600)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level16, restart Level16, started Level16, won Level16");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  // The level starts twice, but only the hinted copy is won, so one completion is logged.
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited) << "the restarted level runs with the hint active";
  EXPECT_TRUE(InCup(ballAtWin)) << ballAtWin.x << ", " << ballAtWin.y;
}

}  // namespace
