#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/physics_controller.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_19.json"); }

// The cup's inside spans x 2.2..4.2 and y -3.8..-2.2.
bool InCup(engine::Vec3 p) { return p.x > 2.2f && p.x < 4.2f && p.y > -3.8f && p.y < -2.2f; }

// The level's own speed cap (0.04 units a step, 2.4 units a second) holds the ball to a roll
// slow enough to drop off the slide's end into the cup; the next level is back to the usual cap.
TEST(Level19, InTheLevelsSlowWorldTheBallRollsOffTheSlideIntoTheCup) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level19", "level_19_win.json");
  replay.TapNextAfterWins(60);
  float capDuringLevel = -1, capAfter = -1, fastest = 0;
  engine::Vec3 ballAtWin{-100, -100, 0};
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") == 1) {
      capDuringLevel = engine::Physics2D::maxTranslationSpeed();
      if (engine::GameObject* ball = LevelPart(app, "Ball"))
        fastest = std::max(fastest, ball->GetComponent<engine::Rigidbody2D>()->velocity().Length());
      if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1)
        ballAtWin = LevelPart(app, "Ball")->transform().position();
    }
    if (replay.Count("started") == 2) capAfter = engine::Physics2D::maxTranslationSpeed();
  };
  ASSERT_TRUE(replay.Run(620)) << replay.failure;
  ASSERT_GE(replay.Count("started"), 2) << replay.Story();
  EXPECT_EQ(replay.Story().rfind("started Level19, won Level19, next Level19, started ", 0), 0u)
      << replay.Story();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FLOAT_EQ(capDuringLevel, 0.04f);
  EXPECT_LE(fastest, 0.04f * 60 + 1e-3f) << "no faster than the cap";
  EXPECT_GT(fastest, 2.0f) << "the ball runs at the cap down the slide";
  EXPECT_TRUE(InCup(ballAtWin)) << ballAtWin.x << ", " << ballAtWin.y;
  EXPECT_FLOAT_EQ(capAfter, PhysicsController::kDefaultMaxTranslationSpeed)
      << "the next level has the usual cap";
}

// The same stroke at the usual speed cap: the ball shoots off the slide, over the cup and onto
// the spikes. This is what the level's own cap is for.
TEST(Level19, AtTheUsualSpeedsTheBallWouldFlyOverTheCupOntoTheSpikes) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level19", "level_19_win.json");
  float highestSpeed = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    // After the level has set its cap, put the usual one back.
    if (LevelPart(app, "Ball"))
      engine::Physics2D::SetMaxTranslationSpeed(PhysicsController::kDefaultMaxTranslationSpeed);
    if (engine::GameObject* ball = LevelPart(app, "Ball"))
      highestSpeed = std::max(highestSpeed, ball->GetComponent<engine::Rigidbody2D>()->velocity().Length());
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level19, failed Level19");
  EXPECT_GT(highestSpeed, 4.0f);
  EXPECT_EQ(replay.Errors(), "");
}

TEST(Level19, WithAHintTheMarkedFootOfTheBoardIsWipedAndTheBallReachesTheCup) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level19", "level_19_hint.json");
  rubout_test::HintWatcher hints;
  engine::Vec3 ballAtWin{-100, -100, 0};
  rubout_test::WatchHintedCopy(replay, hints, [&](app::Application& app) {
    ballAtWin = LevelPart(app, "Ball")->transform().position();
  });
  ASSERT_TRUE(replay.Run(900)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level19, restart Level19, started Level19, won Level19");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited);
  EXPECT_TRUE(InCup(ballAtWin)) << ballAtWin.x << ", " << ballAtWin.y;
}

}  // namespace
