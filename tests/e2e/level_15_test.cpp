#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/rope_child.h"
#include "game/ui/loose_ui_window.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

engine::Rigidbody2D* BallBody(app::Application& app) {
  engine::GameObject* ball = LevelPart(app, "Ball");
  return ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
}

// The basket's inside spans x 2.45..5.15 and y -0.85..0.75.
bool InBasket(engine::Vec3 p) { return p.x > 2.45f && p.x < 5.15f && p.y > -0.85f && p.y < 0.75f; }

// The push sends the ball up its swing to the right; the win script cuts the rope as it rises
// there, the ball drops into the basket, and the win stops every body of the level. Were it the
// last level of the order, the win would end the lap.
TEST(Level15, CuttingTheRopeNearTheTopOfTheSwingDropsTheBallIntoTheBasket) {
  constexpr std::int64_t kFrames = 300, kCut = 58;
  Replay replay;
  replay.StartAt(14);
  replay.OnLevel("Level15", "level_15_win.json");
  float highestBeforeCut = -100, rightmostBeforeCut = -100;
  bool heldBeforeCut = false, jointOffAfterCut = false, bowFollowsBall = false;
  engine::Vec3 ballAtEnd;
  std::string cutLinks;
  int simulatedAtEnd = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* bow = LevelPart(app, "Bow");
    if (!ball || !bow) return;
    const engine::Vec3 p = ball->transform().position();
    auto* joint = ball->GetComponent<engine::DistanceJoint2D>();
    if (i < kCut) {
      highestBeforeCut = std::max(highestBeforeCut, p.y);
      rightmostBeforeCut = std::max(rightmostBeforeCut, p.x);
      heldBeforeCut = joint && joint->enabled();
    }
    if (i == kCut + 30) {
      jointOffAfterCut = joint && !joint->enabled();
      // The bow's link, the last, was not cut: it rides the end of the rope that falls with the ball.
      auto* child = bow->GetComponent<RopeChild>();
      bowFollowsBall = child && child->enabled() && (bow->transform().position() - p).Length() < 1.2f;
      for (int k = 0; k < 14; ++k) {
        engine::GameObject* link =
            LevelPart(app, "Rope/Link" + std::string(k < 10 ? "0" : "") + std::to_string(k));
        cutLinks += !link ? '?' : link->activeSelf() ? '|' : ' ';
      }
    }
    if (i == kFrames - 1) {
      ballAtEnd = p;
      simulatedAtEnd = 0;
      for (auto* body : ball->root()->GetComponentsInChildren<engine::Rigidbody2D>(false))
        simulatedAtEnd += body->simulated() ? 1 : 0;
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level15, won Level15");
  EXPECT_TRUE(replay.LevelCompletedLogged(15)) << replay.SdkLog();
  const int position = rubout_test::LevelPosition("levels/level_15.json");
  const bool last = position + 1 == static_cast<int>(rubout_test::ShippedLevels().size());
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), last ? 1 : 0);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), last ? 20 : position + 1);
  EXPECT_EQ(replay.Errors(), "");

  // Hung at (-0.5, 1.93) under the hook at (-0.5, 6.6), the rope 4.67 long.
  EXPECT_GT(rightmostBeforeCut, 2.5f) << "the push at the start swings the ball to the right";
  EXPECT_GT(highestBeforeCut, 3.5f);
  EXPECT_TRUE(heldBeforeCut) << "the distance joint holds the swinging ball";
  EXPECT_TRUE(jointOffAfterCut) << "the cut lets go of the ball";
  EXPECT_EQ(cutLinks, "||||||||     |") << "a cut through the rope's lower part";
  EXPECT_TRUE(bowFollowsBall);
  EXPECT_TRUE(InBasket(ballAtEnd)) << ballAtEnd.x << ", " << ballAtEnd.y;
  EXPECT_EQ(simulatedAtEnd, 0) << "the win stops every body of the level";
}

// Cut while the ball rushes left through the bottom of its swing, it is flung left and lands on
// the spikes. The lose picture stands where this level puts it, higher than its usual place.
TEST(Level15, CuttingTheRopeAtTheBottomOfTheSwingFlingsTheBallOntoTheSpikes) {
  constexpr std::int64_t kFrames = 330;
  Replay replay;
  replay.StartAt(14);
  replay.OnLevel("Level15", "level_15_lose.json");
  bool windowShown = false;
  engine::Vec3 emoji{-1, -1, -1};
  float ballX = 0, ballY = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i != kFrames - 1) return;
    auto* window = app.runtime().scene().FindObjectOfType<LooseUIWindow>(true);
    engine::GameObject* face = window ? window->gameObject()->Find("Panel/Emoji") : nullptr;
    windowShown = window && window->gameObject()->activeInHierarchy();
    if (face) emoji = face->transform().localPosition();
    if (engine::GameObject* ball = LevelPart(app, "Ball")) {
      ballX = ball->transform().position().x;
      ballY = ball->transform().position().y;
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level15, failed Level15");
  EXPECT_FALSE(replay.LevelCompletedLogged(15));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 14);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_LT(ballX, 0.0f) << "flung to the left";
  EXPECT_LT(ballY, -6.0f) << "down on the spikes";
  EXPECT_TRUE(windowShown);
  EXPECT_NEAR(emoji.x, 0.0f, 1e-3f);
  EXPECT_NEAR(emoji.y, 240.0f, 1e-3f) << "the default place is 170";
}

// With a hint the ball hangs still at the bottom and two links halfway up the rope blink. Cutting
// them wins the rope under the hint, and the hint's won list pushes the ball, which would
// otherwise drop straight onto the spikes, into the basket. The basket's own check wins the
// level, about 1.5 s after the cut, before the playback's 3 s countdown would.
TEST(Level15, WithAHintTheCutLaunchesTheHangingBallIntoTheBasket) {
  constexpr std::int64_t kFrames = 600;
  Replay replay;
  replay.StartAt(14);
  replay.RequestHint();
  replay.OnLevel("Level15", "level_15_hint.json");
  bool hungStill = false;
  float fastestRightward = 0;
  std::int64_t hintedStart = -1;
  engine::Vec3 ballAtWin;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") != 2) return;
    engine::Rigidbody2D* body = BallBody(app);
    if (!body) return;
    if (hintedStart < 0) hintedStart = i;
    // Before the stroke, which comes 90 frames into the hinted start.
    if (i == hintedStart + 60) hungStill = body->bodyType() == engine::RigidbodyType2D::Static;
    fastestRightward = std::max(fastestRightward, body->velocity().x);
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1)
      ballAtWin = body->gameObject()->transform().position();
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level15, restart Level15, started Level15, won Level15");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(15)) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hungStill) << "the hint holds the ball still";
  EXPECT_GT(fastestRightward, 4.0f) << "the push throws the freed ball to the right";
  EXPECT_TRUE(InBasket(ballAtWin)) << ballAtWin.x << ", " << ballAtWin.y;
}

}  // namespace
