/*
 * Plays level 21 to a win, to a loss and to a win after a hint, and checks its two goals apart
 * from the level's result. ReadGoals takes a snapshot of both goals and the dart's height from
 * inside a frame callback, and the tests compare the snapshots once Run has returned. The height
 * tells a dart that has fallen from one still up, which the basket's goal alone can't show.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/check_sliced_object_with_attach.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_21.json"); }

struct Goals {
  bool cup = false, basket = false;
  float dartY = 0;
};

// A part that isn't found leaves its default. For the dart that is a height of 0, which passes
// neither the check for above 0 nor the one for below -4.5, so a missing dart can't look like a
// held or a fallen one.
Goals ReadGoals(app::Application& app) {
  Goals g;
  if (engine::GameObject* cup = LevelPart(app, "Cup/Inside"))
    g.cup = cup->GetComponent<CheckRigidbodiesNumPuzzle>()->IsCompleted();
  if (engine::GameObject* basket = LevelPart(app, "Basket/Inside"))
    g.basket = basket->GetComponent<CheckSlicedObjectWithAttach>()->IsCompleted();
  if (engine::GameObject* dart = LevelPart(app, "Dart")) g.dartY = dart->transform().position().y;
  return g;
}

// The rope, then a cut on each side of the dart: both goals are met and the level is won.
TEST(Level21, TheSweetInTheCupAndTheDartsPieceInTheBasketWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level21", "level_21_win.json");
  Goals beforeLogCuts, atWin;
  // Frame 100 is tied to the timing of the strokes in the win script; if they move, this number
  // has to move with them.
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Between the two cuts of the log.
    if (i == 100) beforeLogCuts = ReadGoals(app);
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) atWin = ReadGoals(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level21, won Level21");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(beforeLogCuts.basket);
  EXPECT_GT(beforeLogCuts.dartY, 0.0f) << "one cut leaves the dart's piece on its other strap";
  EXPECT_TRUE(atWin.cup);
  EXPECT_TRUE(atWin.basket) << "the dart came in on its piece";
  EXPECT_LT(atWin.dartY, -4.5f);
}

// A cut right under the dart drops it into the basket on its own: a fatal fail, though the sweet
// is already in the cup.
TEST(Level21, ACutUnderTheDartDropsItAloneIntoTheBasketAndLoses) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level21", "level_21_lose.json");
  Goals end;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Must stay within the frame count given to Run: with a shorter run the snapshot is never
    // taken and the cup's check below fails.
    if (i == 399) end = ReadGoals(app);
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level21, failed Level21");
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(end.cup);
  // The basket's goal stays unmet although the dart is low enough to be in it: arriving without
  // its piece doesn't count.
  EXPECT_FALSE(end.basket);
  EXPECT_LT(end.dartY, -4.5f) << "the dart lies in the basket";
}

TEST(Level21, WithAHintTheMarkedLinksAndBothMarkedCutsWin) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level21", "level_21_hint.json");
  rubout_test::HintWatcher hints;
  Goals atWin;
  rubout_test::WatchHintedCopy(replay, hints, [&](app::Application& app) { atWin = ReadGoals(app); });
  ASSERT_TRUE(replay.Run(700)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level21, restart Level21, started Level21, won Level21");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  // One completion for two starts: the first start ends in the restart, not in a win.
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited);
  EXPECT_TRUE(atWin.cup);
  EXPECT_TRUE(atWin.basket);
}

}  // namespace
