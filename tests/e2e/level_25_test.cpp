#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_25.json"); }

// The basket's inside spans x 2.45..5.15 and y -0.85..0.75.
bool InBasket(engine::Vec3 p) { return p.x > 2.45f && p.x < 5.15f && p.y > -0.85f && p.y < 0.75f; }

bool Completed(app::Application& app, const std::string& path) {
  engine::GameObject* object = LevelPart(app, path);
  auto* goal = object ? object->GetComponent<CheckRigidbodiesNumPuzzle>() : nullptr;
  return goal && goal->IsCompleted();
}

struct Seen {
  engine::Vec3 ball;
  float rightmost = -100;
  bool target = false, basket = false, star = false;
};

void Watch(Replay& replay, std::int64_t frames, Seen& seen) {
  replay.onFrame = [&seen, frames](app::Application& app, std::int64_t i) {
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* star = LevelPart(app, "Target/Star");
    if (!ball || !star) return;
    seen.ball = ball->transform().position();
    seen.rightmost = std::max(seen.rightmost, seen.ball.x);
    seen.star = seen.star || star->activeSelf();
    if (i == frames - 1) {
      seen.target = Completed(app, "Target");
      seen.basket = Completed(app, "Basket/Inside");
    }
  };
}

// Cut early in the swing to the right, the ball flies into the target on the wall, drops into the
// basket below it, and the level is won with both goals done.
TEST(Level25, AnEarlyCutFliesTheBallIntoTheTargetAndTheBasket) {
  constexpr std::int64_t kFrames = 300;
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, kFrames, seen);
  replay.StartAt(at);
  replay.OnLevel("Level25", "level_25_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level25, won Level25");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(seen.target);
  EXPECT_TRUE(seen.basket);
  EXPECT_TRUE(seen.star) << "the hit shows on the target";
  // The target's face is at x 4.9: the ball's centre stops a radius short of it.
  EXPECT_NEAR(seen.rightmost, 4.43f, 0.05f);
  EXPECT_TRUE(InBasket(seen.ball)) << seen.ball.x << ", " << seen.ball.y;
}

struct LoseCase {
  const char* name;
  std::string script;
  bool inBasket;  // lost by the target's countdown with the ball in the basket
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level25Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level25Lose, TheLevelIsLost) {
  constexpr std::int64_t kFrames = 420;
  const LoseCase& c = GetParam();
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, kFrames, seen);
  replay.StartAt(at);
  replay.OnLevel("Level25", c.script);
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level25, failed Level25");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(seen.target);
  EXPECT_FALSE(seen.star);
  EXPECT_EQ(seen.basket, c.inBasket);
  if (c.inBasket)
    EXPECT_TRUE(InBasket(seen.ball)) << seen.ball.x << ", " << seen.ball.y;
  else
    EXPECT_LT(seen.ball.y, -6.0f) << "down on the spikes";
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Level25Lose,
    testing::Values(
        // Near the top of the swing: the ball falls short of the target, into the basket.
        LoseCase{"LateInTheSwing", "level_25_lose.json", true},
        // Through the bottom of the swing on the way back: the ball is flung left onto the spikes.
        LoseCase{"AtTheBottom", "level_15_lose.json", false}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint the ball hangs still and two links halfway up the rope blink. Cutting them wins the
// rope under the hint, and the hint's won list throws the ball into the target and the basket.
TEST(Level25, WithAHintTheCutThrowsTheHangingBallIntoTheTarget) {
  constexpr std::int64_t kFrames = 620;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level25", "level_25_hint.json");
  bool hungStill = false, star = false, target = false, basket = false;
  std::int64_t hintedStart = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") != 2) return;
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* stars = LevelPart(app, "Target/Star");
    if (!ball || !stars) return;
    if (hintedStart < 0) hintedStart = i;
    if (i == hintedStart + 60)
      hungStill = ball->GetComponent<engine::Rigidbody2D>()->bodyType() == engine::RigidbodyType2D::Static;
    star = star || stars->activeSelf();
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      target = Completed(app, "Target");
      basket = Completed(app, "Basket/Inside");
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level25, restart Level25, started Level25, won Level25");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_TRUE(hungStill) << "the hint holds the ball still";
  EXPECT_TRUE(star);
  EXPECT_TRUE(target);
  EXPECT_TRUE(basket);
}

}  // namespace
