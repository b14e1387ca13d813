#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_28.json"); }

// The door stands at x 3.0..3.24; the garage's inside spans x 3.4..5.1.
constexpr float kDoorX = 3.0f;

struct Seen {
  engine::Vec3 cart;
};

void Watch(Replay& replay, Seen& seen) {
  replay.onFrame = [&seen](app::Application& app, std::int64_t) {
    if (engine::GameObject* body = LevelPart(app, "Cart/Body")) seen.cart = body->transform().position();
  };
}

// Wiping the door first and the stake after: the cart rolls over the bridge into the garage.
TEST(Level28, TheDoorFirstThenTheStakeRollsTheCartHome) {
  constexpr std::int64_t kFrames = 360;
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, seen);
  replay.StartAt(at);
  replay.OnLevel("Level28", "level_28_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level28, won Level28");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_GT(seen.cart.x, 3.4f) << "parked inside";
}

struct Case {
  const char* name;
  std::string events;  // empty: level_28_lose.json
  bool won;
  float cartBeyond;  // where the cart's body ends up at least ...
  float cartShort;   // ... and at most
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Level28Strokes : public testing::TestWithParam<Case> {};

// What comes of the two strokes in the other order, and of a stroke on the bridge.
TEST_P(Level28Strokes, EndAsTheyShould) {
  constexpr std::int64_t kFrames = 360;
  const Case& c = GetParam();
  const int at = Position();
  Replay replay;
  Seen seen;
  Watch(replay, seen);
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level28", c.events, "level_28_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), c.won ? "started Level28, won Level28" : "started Level28, failed Level28");
  EXPECT_EQ(replay.LevelCompletedLogged(at + 1), c.won);
  if (!c.won) {
    EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  }
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_GT(seen.cart.x, c.cartBeyond);
  EXPECT_LT(seen.cart.x, c.cartShort);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Level28Strokes,
    testing::Values(
        // The stake alone: the cart stalls against the shut door, for good.
        Case{"StakeOnly", "", false, 1.5f, kDoorX - 0.5f},
        // The stake first, then the door while the cart still rolls down the hill: a race, but won.
        Case{"StakeThenDoorInTime",
             R"({"frame":30,"type":"down","x":150,"y":1265},{"frame":50,"type":"move","x":330,"y":1265},
                {"frame":51,"type":"up","x":330,"y":1265},{"frame":80,"type":"down","x":800,"y":1175},
                {"frame":95,"type":"move","x":900,"y":1175},{"frame":96,"type":"up","x":900,"y":1175})",
             true, 3.4f, 5.2f},
        // The door, then the bridge instead of the stake: the bridge drops into the ditch, the cart
        // never moves and the stall watch loses.
        Case{"BridgeNotStake",
             R"({"frame":30,"type":"down","x":800,"y":1175},{"frame":45,"type":"move","x":900,"y":1175},
                {"frame":46,"type":"up","x":900,"y":1175},{"frame":80,"type":"down","x":600,"y":1055},
                {"frame":95,"type":"move","x":720,"y":1055},{"frame":96,"type":"up","x":720,"y":1055})",
             false, -4.2f, -3.9f}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// With a hint the door and the stake are marked and the cart is held still until the stake's mark
// is wiped; then it rolls home and the hinted level is won.
TEST(Level28, WithAHintTheCartWaitsForTheStakesMark) {
  constexpr std::int64_t kFrames = 700;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level28", "level_28_hint.json");
  bool held = false;
  std::int64_t hintedStart = -1;
  engine::Vec3 cart;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") != 2) return;
    engine::GameObject* body = LevelPart(app, "Cart/Body");
    if (!body) return;
    if (hintedStart < 0) hintedStart = i;
    // Between the door's wipe and the stake's.
    if (i == hintedStart + 120) held = !body->GetComponent<engine::Rigidbody2D>()->simulated();
    cart = body->transform().position();
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level28, restart Level28, started Level28, won Level28");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(held) << "the cart waits for the stake's mark";
  EXPECT_GT(cart.x, 3.4f);
}

}  // namespace
