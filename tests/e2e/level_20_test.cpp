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
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_20.json"); }

// The crate's inside spans x -5.05..-2.35 and y 0.15..1.75.
bool InCrate(engine::Vec3 p) { return p.x > -5.05f && p.x < -2.35f && p.y > 0.15f && p.y < 1.75f; }

// The push swings the melon up to the left; the win script cuts the rope as it rises there, the
// melon drops into the crate high on the wall, and the win stops every body of the level.
TEST(Level20, CuttingTheRopeNearTheTopOfTheLeftSwingDropsTheMelonIntoTheCrate) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level20", "level_20_win.json");
  float leftmostBeforeCut = 100;
  bool heldBeforeCut = false, freedAfterCut = false;
  engine::Vec3 melonAtEnd;
  int simulatedAtEnd = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* melon = LevelPart(app, "Melon");
    if (!melon) return;
    auto* joint = melon->GetComponent<engine::DistanceJoint2D>();
    if (i < 58) {
      leftmostBeforeCut = std::min(leftmostBeforeCut, melon->transform().position().x);
      heldBeforeCut = joint && joint->enabled();
    }
    if (i == 90) freedAfterCut = joint && !joint->enabled();
    if (i == 299) {
      melonAtEnd = melon->transform().position();
      simulatedAtEnd = 0;
      for (auto* body : melon->root()->GetComponentsInChildren<engine::Rigidbody2D>(false))
        simulatedAtEnd += body->simulated() ? 1 : 0;
    }
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level20, won Level20");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_LT(leftmostBeforeCut, -2.0f) << "the push at the start swings the melon to the left";
  EXPECT_TRUE(heldBeforeCut);
  EXPECT_TRUE(freedAfterCut) << "the cut lets go of the melon";
  EXPECT_TRUE(InCrate(melonAtEnd)) << melonAtEnd.x << ", " << melonAtEnd.y;
  EXPECT_EQ(simulatedAtEnd, 0) << "the win stops every body of the level";
}

// Cut as it rushes right through the bottom of its swing, the melon is flung onto the spikes.
TEST(Level20, CuttingTheRopeAtTheBottomOfTheSwingFlingsTheMelonOntoTheSpikes) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level20", "level_20_lose.json");
  engine::Vec3 melon;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (engine::GameObject* m = LevelPart(app, "Melon")) melon = m->transform().position();
  };
  ASSERT_TRUE(replay.Run(330)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level20, failed Level20");
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_GT(melon.x, 0.5f) << "flung to the right";
  EXPECT_LT(melon.y, -6.0f) << "down on the spikes";
}

// With a hint the melon hangs still and two links blink; cutting them wins the rope under the
// hint, whose won list throws the melon up into the crate, which wins the level.
TEST(Level20, WithAHintTheCutThrowsTheHangingMelonIntoTheCrate) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level20", "level_20_hint.json");
  bool hungStill = false;
  std::int64_t hintedStart = -1;
  engine::Vec3 melonAtWin;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") != 2) return;
    engine::GameObject* melon = LevelPart(app, "Melon");
    if (!melon) return;
    auto* body = melon->GetComponent<engine::Rigidbody2D>();
    if (hintedStart < 0) hintedStart = i;
    if (i == hintedStart + 60) hungStill = body->bodyType() == engine::RigidbodyType2D::Static;
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1)
      melonAtWin = melon->transform().position();
  };
  ASSERT_TRUE(replay.Run(600)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level20, restart Level20, started Level20, won Level20");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hungStill) << "the hint holds the melon still";
  EXPECT_TRUE(InCrate(melonAtWin)) << melonAtWin.x << ", " << melonAtWin.y;
}

}  // namespace
