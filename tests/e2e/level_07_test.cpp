#include <gtest/gtest.h>

#include <cstdint>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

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

// The marked middle of the gate takes no part in physics once a hint starts, so the ball is held
// still until it is wiped; then the gate's foot drops, the ball rolls off and the bell's hit wins
// the level before the playback's 3.5 s countdown would.
TEST(Level07, WithAHintTheBallWaitsForTheMarkedPartOfTheGate) {
  // The advertisement takes some 300 frames before the hinted copy starts.
  constexpr std::int64_t kFrames = 680;
  Replay replay;
  replay.StartAt(6);
  replay.RequestHint();
  replay.OnLevel("Level07", "level_07_hint.json");
  rubout_test::HintWatcher hints;
  bool ballHeld = false, ballMoved = false, bellAtWin = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* level = LevelRoot(app);
    if (!level) return;
    const bool waiting = hints.Observe(app, i);
    if (!hints.hint) return;
    engine::GameObject* ball = level->Find("Ball");
    if (waiting) {
      ballHeld = !ball->GetComponent<engine::Rigidbody2D>()->simulated();
      ballMoved = ballMoved || ball->transform().position().x > -3.2f;
    }
    if (i == replay.FirstFrame("won") + 1)
      bellAtWin = level->GetComponentInChildren<CheckRigidbodiesNumPuzzle>()->IsCompleted();
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level07, restart Level07, started Level07, won Level07");
  EXPECT_EQ(replay.Errors(), "");
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  EXPECT_TRUE(replay.LevelCompletedLogged(7)) << sdk;
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << sdk;
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 7);

  EXPECT_TRUE(ballHeld);
  EXPECT_FALSE(ballMoved);
  EXPECT_EQ(hints.heldPieces, 1) << "the gate's foot hangs as one held piece";
  EXPECT_TRUE(hints.allHeld) << "the gate's foot hangs as one held piece";
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the marked part";
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 210) << "within the playback's 3.5 s";
  EXPECT_TRUE(bellAtWin) << "the bell's hit, not the countdown, wins";
}

}  // namespace
