#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/flow/level_data.h"
#include "game/geometry/mass_multiplier.h"
#include "game/geometry/sliced_object.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

TEST(Level03, CuttingThePlankDropsTheBallIntoTheCup) {
  Replay replay;
  replay.StartAt(2);
  replay.OnLevel("Level03", "level_03_win.json");
  // Every cut-off piece by name: where it was first seen and the lowest point it reached.
  struct Track {
    float firstY = 0;
    float lowestY = 0;
    bool dynamic = false;
    bool continuous = false;
    bool massScaled = false;
  };
  std::map<std::string, Track> pieces;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    for (SlicedObject* piece : app.runtime().scene().FindObjectsOfType<SlicedObject>()) {
      const float y = piece->gameObject()->transform().position().y;
      auto [it, fresh] = pieces.try_emplace(piece->gameObject()->name(), Track{y, y});
      it->second.lowestY = std::min(it->second.lowestY, y);
      if (auto* body = piece->gameObject()->GetComponent<engine::Rigidbody2D>()) {
        it->second.dynamic = body->bodyType() == engine::RigidbodyType2D::Dynamic;
        it->second.continuous =
            body->collisionDetectionMode() == engine::CollisionDetectionMode2D::Continuous;
      }
      it->second.massScaled = piece->gameObject()->GetComponent<PolygonCut::MassMultiplier>() != nullptr;
    }
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level03, won Level03");
  EXPECT_TRUE(replay.LevelCompletedLogged(3)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 3);
  EXPECT_EQ(replay.Errors(), "");

  // The cut leaves the hooked end on the wall: one piece, the right end, falls under gravity from
  // the shelf (y 2.8) down into the cup (floor at y -6.9).
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces.begin()->first.rfind("Shelf_", 0), 0u) << pieces.begin()->first;
  EXPECT_TRUE(pieces.begin()->second.dynamic);
  // It carries the plank's piece settings: continuous collision and a scaled mass.
  EXPECT_TRUE(pieces.begin()->second.continuous);
  EXPECT_TRUE(pieces.begin()->second.massScaled);
  EXPECT_GT(pieces.begin()->second.firstY, 2.0f);
  EXPECT_LT(pieces.begin()->second.lowestY, -5.0f);
}

// The hint marks the strip of plank left of the ball; the plank's right end hangs with the ball on
// it until the strip is wiped, then both fall and the cup wins the level before the playback's
// countdown runs out.
TEST(Level03, WithAHintThePlanksEndWaitsForTheMarkedStripToBeWiped) {
  // The advertisement takes some 300 frames before the hinted copy starts.
  constexpr std::int64_t kFrames = 640;
  Replay replay;
  replay.StartAt(2);
  replay.RequestHint();
  replay.OnLevel("Level03", "level_03_hint.json");
  rubout_test::HintWatcher hints;
  bool ballStayed = true;
  float ballYAtWin = 100;
  bool cupAtWin = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    auto levels = app.runtime().scene().FindObjectsOfType<Infrastructure::LevelData>(true);
    engine::GameObject* ball = levels.empty() ? nullptr : levels.back()->gameObject()->Find("Ball");
    if (!ball) return;
    if (hints.Observe(app, i)) ballStayed = ballStayed && ball->transform().position().y > 3.5f;
    if (!hints.hint) return;
    if (i == replay.FirstFrame("won") + 1) {
      ballYAtWin = ball->transform().position().y;
      engine::GameObject* inside = levels.back()->gameObject()->Find("Cup/Inside");
      auto* zone = inside ? inside->GetComponent<CheckRigidbodiesNumPuzzle>() : nullptr;
      cupAtWin = zone && zone->IsCompleted();
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level03, restart Level03, started Level03, won Level03");
  EXPECT_EQ(replay.Errors(), "");
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  EXPECT_TRUE(replay.LevelCompletedLogged(3)) << sdk;
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << sdk;
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 3);

  EXPECT_EQ(hints.heldPieces, 1) << "the plank's right end hangs as one held piece";
  EXPECT_TRUE(hints.allHeld) << "the plank's right end hangs as one held piece";
  EXPECT_TRUE(ballStayed) << "the ball waits on it";
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the marked strip";
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 150) << "within the playback's 2.5 s";
  EXPECT_TRUE(cupAtWin) << "the cup, not the countdown, wins";
  // The cup's floor is at y -6.9; its rim at -5.
  EXPECT_LT(ballYAtWin, -5.5f);
}

}  // namespace
