#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/elements/time_fail.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Occurrences;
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

// A hint restarts the level with the middle of the crate's floor marked and no time limit: the
// dial is gone and the limit cannot start. The chick is held until the floor is wiped, then drops
// and rolls home, and the nest's zone wins the level before the playback's countdown would.
TEST(Level10, WithAHintTheChickWaitsForTheMarkedFloorWithNoTimeLimit) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.RequestHint();
  replay.OnLevel("Level10", "level_10_hint.json");

  rubout_test::HintWatcher hints;
  bool heldUntilWiped = true, limitOff = true, limitFailed = false, nestAtWin = false, heartAtWin = false;
  std::optional<engine::Vec3> chickAtHold;
  engine::Vec3 chick;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    auto* hint = app.runtime().scene().FindObjectOfType<HintMeshErasable>(true);
    engine::GameObject* chickObject = LevelPart(app, "Chick");
    engine::GameObject* limit = LevelPart(app, "TimeLimit");
    engine::GameObject* timer = LevelPart(app, "Timer");
    engine::GameObject* inside = LevelPart(app, "Nest/Inside");
    if (!hint || !chickObject || !limit || !timer || !inside) return;
    chick = chickObject->transform().position();
    if (replay.Count("started") < 2) return;
    if (auto* timeFail = limit->GetComponent<TimeFail>()) limitFailed = limitFailed || timeFail->IsFailed();
    limitOff = limitOff && !limit->activeSelf() && !timer->activeSelf();
    hints.Observe(app, i);
    if (hints.wonFrame < 0) {
      if (!chickAtHold) chickAtHold = chick;
      heldUntilWiped = heldUntilWiped && !chickObject->GetComponent<engine::Rigidbody2D>()->simulated() &&
                       chick.x == chickAtHold->x && chick.y == chickAtHold->y;
    }
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      auto* zone = inside->GetComponent<CheckRigidbodiesNumPuzzle>();
      nestAtWin = zone && zone->IsCompleted();
      engine::GameObject* heart = LevelPart(app, "Hen/Heart");
      heartAtWin = heart && heart->activeSelf();
    }
  };
  ASSERT_TRUE(replay.Run(700)) << replay.failure;

  EXPECT_EQ(replay.Story(), "started Level10, restart Level10, started Level10, won Level10");
  EXPECT_EQ(replay.Errors(), "");
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the hint piece";
  EXPECT_TRUE(heldUntilWiped);
  EXPECT_TRUE(limitOff) << "no dial and no time limit with a hint";
  EXPECT_FALSE(limitFailed);
  EXPECT_TRUE(nestAtWin) << "won by the nest's zone";
  EXPECT_TRUE(heartAtWin) << "which plays its own win result";
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 300) << "before the playback's 5 s countdown";
  EXPECT_EQ(Occurrences(sdk, R"("call":"level_completed","args":[10,)"), 1) << sdk;
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
}

}  // namespace
