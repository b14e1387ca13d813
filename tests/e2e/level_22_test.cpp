/*
 * Plays level 22 four times: a win with both goals met, a run that meets one goal and stays open,
 * a loss, and a win after a hint. Read copies the goals, the lamp and the sparks into a State
 * during a chosen frame, either right after the win or at the end of the run. The checks after Run
 * then set that snapshot against the replay's story, so a goal can be seen as met while the level
 * is still undecided.
 */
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

int Position() { return rubout_test::LevelPosition("levels/level_22.json"); }

struct State {
  bool glass = false, socket = false, lampOn = false, sparks = false;
};

// Each part is looked up on its own, so one that is missing leaves its flag false and doesn't stop
// the others from being read.
State Read(app::Application& app) {
  State s;
  if (engine::GameObject* glass = LevelPart(app, "Glass/Inside"))
    s.glass = glass->GetComponent<CheckRigidbodiesNumPuzzle>()->IsCompleted();
  if (engine::GameObject* socket = LevelPart(app, "Socket/Inside"))
    s.socket = socket->GetComponent<CheckStaticPuzzlePlusPuzzle>()->IsCompleted();
  if (engine::GameObject* lamp = LevelPart(app, "Socket/Lamp/On")) s.lampOn = lamp->activeSelf();
  if (engine::GameObject* sparks = LevelPart(app, "Sparks")) s.sparks = sparks->activeSelf();
  return s;
}

// The left plug fills the glass, but the level waits for the ball; the stone lets it roll into
// the socket, and with both goals met the level is won.
TEST(Level22, TheLeftPlugFillsTheGlassAndTheStoneLetsTheBallIntoTheSocket) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level22", "level_22_win.json");
  State atWin;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Taken once, on the frame after the first win: a win on frame 200 is read on frame 201.
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) atWin = Read(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level22, won Level22");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(atWin.glass);
  EXPECT_TRUE(atWin.socket);
  EXPECT_TRUE(atWin.lampOn);
  // False is also the default, so this check counts only because the three before it prove that
  // the snapshot was taken.
  EXPECT_FALSE(atWin.sparks);
}

// The glass full and the ball still held: not won yet.
TEST(Level22, TheFullGlassAloneDoesNotWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  // The input is a single stroke built here instead of a script file, so nothing in this run
  // touches the stone.
  replay.OnLevelEvents("Level22", rubout_test::Stroke(30, 90, 1255, 190, 1255, 15));
  State end;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i == 399) end = Read(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  // Neither a win nor a fail within the 400 frames: the full glass leaves the level open.
  EXPECT_EQ(replay.Story(), "started Level22");
  EXPECT_TRUE(end.glass);
  EXPECT_FALSE(end.socket);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level22, TheRightPlugPoursTheWaterOntoThePowerStripAndLoses) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level22", "level_22_lose.json");
  State end;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Read at the end of the run, not right after the fail, so the sparks have to be still on by
    // then. The number goes with the 300 frames given to Run.
    if (i == 299) end = Read(app);
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level22, failed Level22");
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(end.sparks);
  EXPECT_FALSE(end.glass);
}

TEST(Level22, WithAHintTheMarkedPlugAndStoneWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level22", "level_22_hint.json");
  rubout_test::HintWatcher hints;
  State atWin;
  rubout_test::WatchHintedCopy(replay, hints, [&](app::Application& app) { atWin = Read(app); });
  // Twice the frames of the plain win, because this run has to fit the first start, the restart
  // and the whole hinted level.
  ASSERT_TRUE(replay.Run(800)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level22, restart Level22, started Level22, won Level22");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited);
  EXPECT_TRUE(atWin.glass);
  EXPECT_TRUE(atWin.socket);
}

}  // namespace
