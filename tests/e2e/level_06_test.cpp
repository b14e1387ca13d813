#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::PxX;
using rubout_test::PxY;
using rubout_test::Replay;

struct Ending {
  engine::Vec3 ball;
  bool lampLit = false;
};

void WatchEnding(Replay& replay, std::int64_t frames, Ending& out) {
  replay.onFrame = [&out, frames](app::Application& app, std::int64_t i) {
    if (i != frames - 1) return;
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* lit = LevelPart(app, "Socket/Lamp/On");
    if (!ball || !lit) return;
    out.ball = ball->transform().position();
    out.lampLit = lit->activeSelf();
  };
}

TEST(Level06, AHoleThroughTheFootOfTheWallLetsTheBallRollIntoTheSocket) {
  constexpr std::int64_t kFrames = 520;
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(5);
  replay.OnLevel("Level06", "level_06_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level06, won Level06");
  EXPECT_TRUE(replay.LevelCompletedLogged(6)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 6);
  EXPECT_EQ(replay.Errors(), "");
  // The socket's floor spans x -4.75..-2.95 with its top at y -5.33.
  EXPECT_LT(end.ball.x, -2.95f);
  EXPECT_NEAR(end.ball.y, -5.33f + 0.47f, 0.05f) << "resting on the socket's floor";
  EXPECT_TRUE(end.lampLit) << "the zone's win result lights the lamp";
}

// Every part of the wall stays put, so a hole above the ball leaves the foot of the wall in its way.
TEST(Level06, AHoleAboveTheBallLeavesItBehindTheWall) {
  constexpr std::int64_t kFrames = 300;
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(5);
  replay.OnLevelEvents("Level06", rubout_test::Stroke(30, PxX(-4.3), PxY(2.5), PxX(-1.6), PxY(2.5), 20));
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level06");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_NEAR(end.ball.x, -3.67f, 0.05f);
  EXPECT_FALSE(end.lampLit);
}

// The marked foot of the wall takes no part in physics once a hint starts, so the ball is held
// still until it is wiped; then the ball rolls off and the hint's playback wins the level.
TEST(Level06, WithAHintTheBallWaitsForTheMarkedPartToBeWiped) {
  constexpr std::int64_t kFrames = 640;
  Replay replay;
  replay.StartAt(5);
  replay.RequestHint();
  replay.OnLevel("Level06", "level_06_hint.json");
  rubout_test::HintWatcher hints;
  bool heldBeforeTheWipe = false, movedBeforeTheWipe = false;
  engine::Vec3 ball;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* ballObject = LevelPart(app, "Ball");
    if (!ballObject) return;
    const bool waiting = hints.Observe(app, i);
    if (!hints.hint) return;
    ball = ballObject->transform().position();
    if (waiting) {
      heldBeforeTheWipe = !ballObject->GetComponent<engine::Rigidbody2D>()->simulated();
      movedBeforeTheWipe = movedBeforeTheWipe || ball.x > -3.7f;
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level06, restart Level06, started Level06, won Level06");
  EXPECT_TRUE(replay.LevelCompletedLogged(6)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 6);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(heldBeforeTheWipe);
  EXPECT_FALSE(movedBeforeTheWipe);
  EXPECT_TRUE(hints.won);
  EXPECT_GT(ball.x, -2.6f) << "through the wall after the wipe";
}

}  // namespace
