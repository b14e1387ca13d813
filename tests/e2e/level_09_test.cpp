#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/elements/speed_fail.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Occurrences;
using rubout_test::Replay;
using rubout_test::Stroke;
using rubout_test::Tap;

// Level 09 sits at position 8 of the order and is shown as level 9.
constexpr int kPosition = 8;

TEST(Level09, ErasingTheStakeRollsTheCartIntoTheGarage) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level09", "level_09_win.json");
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  // The cart comes to rest against the garage wall: the zone wins before the stall watch could.
  EXPECT_EQ(replay.Story(), "started Level09, won Level09");
  EXPECT_TRUE(replay.LevelCompletedLogged(9)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level09, ACartThatNeverGetsGoingFailsOnceTheGraceTimeIsOver) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.OnLevel("Level09", "level_09_lose.json");
  ASSERT_TRUE(replay.Run(220)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level09, failed Level09");
  // The watch starts at the finger-up of the first cut (frame 51) and allows 1.5 s (90 frames).
  const std::int64_t failedAfter = replay.FirstFrame("failed") - replay.FirstFrame("started");
  EXPECT_GE(failedAfter, 51 + 90);
  EXPECT_LE(failedAfter, 51 + 90 + 6);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level09, TheStallIsNotFatalSoTheCartCanStillBeFreed) {
  Replay replay;
  replay.StartAt(kPosition);
  // The losing swipe, then a tap beside the lose window's panel to close it, then the real cut.
  replay.OnLevelEvents("Level09", Stroke(30, 150, 1345, 330, 1345, 20) + "," + Tap(180, 540, 500) + "," +
                                      Stroke(220, 150, 1265, 330, 1265, 20));
  ASSERT_TRUE(replay.Run(480)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level09, failed Level09, won Level09");
  EXPECT_TRUE(replay.LevelCompletedLogged(9)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
  EXPECT_EQ(replay.Errors(), "");
}

// A hint restarts the level with the stake above the ground marked. The cart waits, held, for
// longer than the stall watch's grace time without the level failing; once the stake is wiped it
// rolls into the garage, whose zone wins the level before the playback's countdown would.
TEST(Level09, WithAHintTheCartWaitsForTheMarkedStakeAndTheGarageWins) {
  Replay replay;
  replay.StartAt(kPosition);
  replay.RequestHint();
  replay.OnLevel("Level09", "level_09_hint.json");

  rubout_test::HintWatcher hints;
  std::int64_t hintedStart = -1;
  bool heldUntilWiped = true, watchFailed = false, garageAtWin = false;
  engine::Vec3 cartAtHold, cart;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    auto* hint = app.runtime().scene().FindObjectOfType<HintMeshErasable>(true);
    engine::GameObject* body = LevelPart(app, "Cart/Body");
    engine::GameObject* watch = LevelPart(app, "CartWatch");
    engine::GameObject* inside = LevelPart(app, "Garage/Inside");
    if (!hint || !body || !watch || !inside) return;
    cart = body->transform().position();
    if (auto* speedFail = watch->GetComponent<SpeedFail>())
      watchFailed = watchFailed || speedFail->IsFailed();
    if (replay.Count("started") < 2) return;
    if (hintedStart < 0) {
      hintedStart = replay.FirstFrame("restart");
      cartAtHold = cart;
    }
    hints.Observe(app, i);
    if (hints.wonFrame < 0) {
      heldUntilWiped = heldUntilWiped && !body->GetComponent<engine::Rigidbody2D>()->simulated() &&
                       cart.x == cartAtHold.x && cart.y == cartAtHold.y;
    }
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      auto* zone = inside->GetComponent<CheckRigidbodiesNumPuzzle>();
      garageAtWin = zone && zone->IsCompleted();
    }
  };
  ASSERT_TRUE(replay.Run(680)) << replay.failure;

  EXPECT_EQ(replay.Story(), "started Level09, restart Level09, started Level09, won Level09");
  EXPECT_EQ(replay.Errors(), "");
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the hint piece";
  EXPECT_GT(hints.wonFrame - hintedStart, 90) << "held past the stall watch's 1.5 s";
  EXPECT_TRUE(heldUntilWiped);
  EXPECT_FALSE(watchFailed) << "the stall watch never fails a hinted level";
  EXPECT_TRUE(garageAtWin) << "won by the garage's zone";
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 300) << "before the playback's 5 s countdown";
  EXPECT_GT(cart.x, 3.0f) << "the cart is in the garage";
  EXPECT_EQ(Occurrences(sdk, R"("call":"level_completed","args":[9,)"), 1) << sdk;
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kPosition + 1);
}

}  // namespace
