#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_27.json"); }

// The ball sits between the cart's walls (0.92 either side of its centre), on or above its floor.
bool InCart(engine::Vec3 ball, engine::Vec3 cart) {
  return std::abs(ball.x - cart.x) < 0.92f && ball.y > cart.y - 0.2f && ball.y < cart.y + 0.9f;
}

struct Seen {
  engine::Vec3 ball, cart;
  float cartLeftmost = 100, cartRightmost = -100;
  bool ballEverInCart = false;
};

// Follows the cart and the ball to the run's end (the win stops nothing here: the cart swings on
// with the ball in it).
void Watch(Replay& replay, Seen& seen) {
  replay.onFrame = [&seen](app::Application& app, std::int64_t) {
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* cart = LevelPart(app, "Cart");
    if (!ball || !cart) return;
    seen.ball = ball->transform().position();
    seen.cart = cart->transform().position();
    seen.cartLeftmost = std::min(seen.cartLeftmost, seen.cart.x);
    seen.cartRightmost = std::max(seen.cartRightmost, seen.cart.x);
    seen.ballEverInCart = seen.ballEverInCart || InCart(seen.ball, seen.cart);
  };
}

// Cut as the cart turns at the right end of its swing, the ball's fall ends as the cart swings back
// under the plank, and the ball rides in it.
TEST(Level27, CutAsTheCartTurnsTheBallLandsInItOnItsWayBack) {
  constexpr std::int64_t kFrames = 330;
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, seen);
  replay.StartAt(at);
  replay.OnLevel("Level27", "level_27_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level27, won Level27");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  // Pushed right at the start, the cart swings out about 3 units and back past the middle.
  EXPECT_GT(seen.cartRightmost, 2.8f);
  EXPECT_LT(seen.cartLeftmost, -0.5f);
  EXPECT_TRUE(InCart(seen.ball, seen.cart)) << seen.ball.x << ", " << seen.ball.y << " in " << seen.cart.x;
}

struct LoseCase {
  const char* name;
  std::string events;  // empty: level_27_lose.json
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level27Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level27Lose, TheBallLandsOnTheTrackAndTheLevelIsLost) {
  constexpr std::int64_t kFrames = 330;
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, seen);
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level27", GetParam().events, "level_27_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level27, failed Level27");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(seen.ballEverInCart);
  EXPECT_LT(seen.ball.y, -3.5f) << "down in the bowl";
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Level27Lose,
    testing::Values(LoseCase{"TooEarly", ""},
                    // Cut as the cart passes under the plank: it is gone by the time the ball gets there.
                    LoseCase{"TooLate", R"({"frame":150,"type":"down","x":530,"y":1430},
                                           {"frame":154,"type":"move","x":550,"y":1430},
                                           {"frame":155,"type":"up","x":550,"y":1430})"}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint the cart stands still at the bottom of the bowl, right under the marked plank;
// wiping the mark drops the ball into it and the hinted level is won.
TEST(Level27, WithAHintTheCartWaitsUnderTheBall) {
  constexpr std::int64_t kFrames = 660;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level27", "level_27_hint.json");
  float cartFarthest = 0;
  Seen seen;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (replay.Count("started") != 2) return;
    engine::GameObject* ball = LevelPart(app, "Ball");
    engine::GameObject* cart = LevelPart(app, "Cart");
    if (!ball || !cart) return;
    seen.ball = ball->transform().position();
    seen.cart = cart->transform().position();
    cartFarthest = std::max(cartFarthest, std::abs(seen.cart.x));
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level27, restart Level27, started Level27, won Level27");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_LT(cartFarthest, 0.05f) << "the cart never swings with a hint";
  EXPECT_TRUE(InCart(seen.ball, seen.cart)) << seen.ball.x << ", " << seen.ball.y;
}

}  // namespace
