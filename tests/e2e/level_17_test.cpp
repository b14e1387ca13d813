#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/check_static_puzzle_plus_puzzle.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_17.json"); }

// Both goals, read the frame after the win.
struct Goals {
  bool cup = false, socket = false, lampOn = false;
};

Goals ReadGoals(app::Application& app) {
  Goals g;
  if (engine::GameObject* cup = LevelPart(app, "Cup/Inside"))
    g.cup = cup->GetComponent<CheckRigidbodiesNumPuzzle>()->IsCompleted();
  if (engine::GameObject* socket = LevelPart(app, "Socket/Inside"))
    g.socket = socket->GetComponent<CheckStaticPuzzlePlusPuzzle>()->IsCompleted();
  if (engine::GameObject* lamp = LevelPart(app, "Socket/Lamp/On")) g.lampOn = lamp->activeSelf();
  return g;
}

// Cutting the rope alone, or rubbing the stone alone, is half the task: the level waits for the
// other goal and is won once the sweet is in the cup and the ball in the socket.
TEST(Level17, TheRopeAndTheStoneBothErasedPutTheSweetInTheCupAndTheBallInTheSocket) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level17", "level_17_win.json");
  Goals afterRope, atWin;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Between the strokes: the sweet has landed, the stone still holds the ball.
    if (i == 78) afterRope = ReadGoals(app);
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) atWin = ReadGoals(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level17, won Level17");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(afterRope.socket) << "the stone still holds the ball";
  EXPECT_GT(replay.FirstFrame("won"), 100) << "not won before the second stroke";
  EXPECT_TRUE(atWin.cup);
  EXPECT_TRUE(atWin.socket);
  EXPECT_TRUE(atWin.lampOn) << "the socket's result lights its lamp";
}

// Only the rope cut: the sweet is in the cup, but the level stays unwon.
TEST(Level17, TheSweetAloneDoesNotWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevelEvents("Level17", rubout_test::Stroke(30, 40, 1460, 260, 1460, 15));
  Goals end;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i == 399) end = ReadGoals(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level17");
  EXPECT_TRUE(end.cup);
  EXPECT_FALSE(end.socket);
  EXPECT_EQ(replay.Errors(), "");
}

// With a hint the two marked links and the stone are what to erase; the same two strokes win.
TEST(Level17, WithAHintTheMarkedLinksAndTheStoneWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level17", "level_17_hint.json");
  rubout_test::HintWatcher hints;
  Goals atWin;
  rubout_test::WatchHintedCopy(replay, hints, [&](app::Application& app) { atWin = ReadGoals(app); });
  ASSERT_TRUE(replay.Run(700)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level17, restart Level17, started Level17, won Level17");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited);
  EXPECT_TRUE(atWin.cup);
  EXPECT_TRUE(atWin.socket);
}

}  // namespace
